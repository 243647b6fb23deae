#pragma once
// A new role of the prepared events player (the late player with room in the
// idle bag: sign-in open, two achievements reached) on the local server,
// whose clock follows the test clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "server/PlayerStates.h"
#include "server/ServerState.h"
#include "server/StateEdits.h"
#include "tests/driver/Driver.h"

namespace events {

inline driver::DriverOptions LateOnClientClock() {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  o.serverSetup = [](server::ServerOptions& so) { so.preparedPlayer = "events"; };
  return o;
}

class EventsTest : public ::testing::Test {
 protected:
  EventsTest() : d(LateOnClientClock()) {
    d.Host().clock.SetDeviceMillis(1798761600000);  // 2027-01-01 00:00:00 UTC
    d.Step();
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  void SetUp() override {
    ASSERT_TRUE(d.RegisterAndEnterNewRole("eventplayer", "secret99", "签到魔王"));
    uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  }

  // The server time both sides read from now on.
  void At(int64_t y, int mo, int day, int h, int mi = 0) {
    d.Host().game.Time().SyncServerTime(*host::DateTimeValue::FromParts(y, mo, day, h, mi));
    d.Step();
  }
  void Seed(const std::function<void(server::HubProgress&)>& f) {
    d.Server().WithState([&](server::ServerState& s) { f(s.Hub().Of(uid)); });
  }
  server::HubProgress Kept() {
    return d.Server().WithState([&](server::ServerState& s) { return s.Hub().Of(uid); });
  }
  double ServerItem(int64_t id) {
    return d.Server().WithState([&](server::ServerState& s) { return server::ItemCount(*s.CurrentState(uid), id); });
  }
  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    ASSERT_TRUE(d.Settle());
  }
  int Sent(const std::string& function) {
    int n = 0;
    for (const auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  double Diamonds() { return (*d.Rt().Data().UserData())[game::UserGameData::Diamond].num(); }

  driver::Driver d;
  int64_t uid = 0;
};

}  // namespace events
