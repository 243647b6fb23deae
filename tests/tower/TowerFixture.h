#pragma once
// A new role as the prepared mid-game player on the tower screen, against a
// local server whose clock the test moves together with the client's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "Controller/TowerMainCtrl.h"
#include "Logic/GameManager.h"
#include "Logic/Runtime.h"
#include "View/TowerMainPanel.h"
#include "tests/driver/Driver.h"

namespace tower_test {

inline driver::DriverOptions MidPlayerWithClock(std::shared_ptr<std::atomic<int64_t>> clock) {
  auto o = driver::DriverOptions::WithServer();
  o.serverSetup = [clock](server::ServerOptions& so) {
    so.preparedPlayer = "mid";
    so.clockMillis = [clock] { return clock->load(); };
  };
  return o;
}

// The server on the client's server time, for the end times the client counts down.
inline driver::DriverOptions MidPlayerOnClientClock() {
  auto o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  o.serverSetup = [](server::ServerOptions& so) { so.preparedPlayer = "mid"; };
  return o;
}

class TowerFixture : public ::testing::Test {
 protected:
  TowerFixture() : clock(std::make_shared<std::atomic<int64_t>>(1'800'000'000'000)), d(MidPlayerWithClock(clock)) {}
  // With these options the server's clock follows the client's and `clock` is not read.
  explicit TowerFixture(driver::DriverOptions options)
      : clock(std::make_shared<std::atomic<int64_t>>(0)), d(std::move(options)) {}

  // Registers, enters as the prepared player and opens the tower from the bar.
  void EnterTower(const char* user = "climber1") {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    ASSERT_TRUE(d.RegisterAndEnterNewRole(user, "secret99", "爬塔魔王"));
    d.Settle();
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
    ASSERT_TRUE(d.Reach("TowerMainPanel"));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(Panel().TowerInfoTab);
  }
  // Leaves for the hub and opens the tower again: a fresh "TowerIn".
  void Reopen() {
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
    ASSERT_TRUE(d.Reach("MainPanel"));
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
    ASSERT_TRUE(d.Reach("TowerMainPanel"));
    ASSERT_TRUE(d.Settle());
  }
  // Moves both clocks by whole seconds, a second at a time, so every tick of
  // the screen's timer runs.
  void Wait(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      *clock += 1000;
      d.Advance(1.0);
    }
  }
  game::TowerMainPanel& Panel() { return d.Rt().Get<game::TowerMainPanel>(); }
  game::TowerMainCtrl& Ctrl() { return d.Rt().Get<game::TowerMainCtrl>(); }
  std::string W(const std::string& path) { return "UIRoot/TowerMainPanel/Anchor_Center/Panel/" + path; }
  std::string Card(int i, const std::string& child) {
    return "UIRoot/TowerMainPanel/Anchor_Center/Panel/ScrollView_Event/Grid_EventList/Sp_CardEvent_" +
           std::to_string(i) + (child.empty() ? "" : "/" + child);
  }
  int64_t Field(size_t f) { return Panel().Field(f); }
  size_t Requests(const std::string& fn) {
    size_t n = 0;
    for (const auto& r : d.Server().Requests())
      if (r.function == fn) ++n;
    return n;
  }

  std::shared_ptr<std::atomic<int64_t>> clock;
  driver::Driver d;
};

}  // namespace tower_test
