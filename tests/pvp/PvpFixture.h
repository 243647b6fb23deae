#pragma once
// A player of the prepared late game (past the ladder's stage) against the
// local server, whose clock follows the test clock.
#include <gtest/gtest.h>

#include <string>

#include "Common/define.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "tests/driver/Driver.h"

namespace pvp_test {

inline driver::DriverOptions LateOnClientClock() {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  o.serverSetup = [](server::ServerOptions& so) { so.preparedPlayer = "late"; };
  return o;
}

class PvpTest : public ::testing::Test {
 public:
  explicit PvpTest(driver::DriverOptions o = LateOnClientClock()) : d(std::move(o)) {
    // A device clock of a real date, so that server dates read like the client's.
    d.Host().clock.SetDeviceMillis(1798761600000);  // 2027-01-01 00:00:00 UTC
    d.Step();
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }

  void EnterAsNewRole(const std::string& user = "pvpplayer1", const std::string& nick = "竞技魔王") {
    ASSERT_TRUE(d.RegisterAndEnterNewRole(user, "secret99", nick));
    uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  }
  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    d.Settle();
  }
  int Sent(const std::string& function) {
    int n = 0;
    for (const auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  game::GameSaveManager& Save() { return d.Rt().Get<game::GameSaveManager>(); }
  // Whole seconds on every clock, in frames.
  void Wait(double seconds) {
    if (seconds > 1.0 / 30) d.Advance(seconds - 1.0 / 30);
    d.Step();
    d.Settle();
  }

  driver::Driver d;
  int64_t uid = 0;
};

}  // namespace pvp_test
