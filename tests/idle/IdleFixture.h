/*
 * Puts a prepared player into the local server's state, then walks the client through login,
 * section entry and the hub until the idle screen is up. Tests call Enter first, optionally
 * editing the seeded JSON, and then act through the screen. Results can be read on both sides: the
 * client's live idle point and view, and the server's own record and request log. Both refer to
 * the same account, in section 1.
 */
#pragma once
// A returning player on the idle screen against the local server, with the
// server's idle clock in the test's hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controller/GameIdleCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "View/GameIdlePanel.h"
#include "server/IdleHandlers.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace idle_test {

// Chapters 1 to 3 beaten, 4-1 to 4-3 beaten, 4-4 next; the squad farms 4-3.
inline const char* kReturningPlayer = R"({
  "game":"Lord;3;12345;678;900;55;7;4;2100;0;0;40;10;0;80;120;0;5;11;1",
  "sudoku":{"default":"s1","s1":"1;2;3","s2":"","s3":""},
  "timer":{"chapter":"4","timer":"413","t":"0","f":"1"},"run":0,"runj":0,
  "expbook":{"1001":3},"goldbook":{},"reel":{},"magicbox":{},"stone":{},
  "role":["1;12003;20;3;0;1;0;1;0;0;0;0;0","2;10001;20;3;0;1;0;0;0;0;0;0;0","3;10075;20;3;0;1;0;0;0;0;0;0;0"],
  "chapter":{"1":"1;1","2":"1;0","3":"1;0","4":"414;0"},
  "gallery":"12003;10001;10075","skill":"0","prop":{},
  "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})";

class IdleTest : public ::testing::Test {
 protected:
  IdleTest() : d(Options(this)) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    auto* owned = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    // The aliasing constructor with an empty owner gives a pointer that never deletes its target.
    // The states belong to the server inside d, so it must not be used after d is gone.
    sections = std::shared_ptr<server::SectionStates>(std::shared_ptr<server::SectionStates>(), owned);
  }
  static driver::DriverOptions Options(IdleTest* t) {
    auto o = driver::DriverOptions::WithServer();
    o.serverSetup = [t](server::ServerOptions& s) {
      // Reads serverNow, in seconds, at each call, so a test that changes the field moves the
      // server's clock.
      s.clockMillis = [t] { return t->serverNow * 1000; };
      s.seed = 7;
    };
    return o;
  }
  // Seeds the player (the state's text with edits) and enters the idle screen.
  void Enter(const std::function<void(server::Json&)>& edit = {}) {
    d.Server().WithState([&](server::ServerState& s) {
      s.AddAccount("idlefan", "secret12", &uid);
      auto state = server::Json::parse(kReturningPlayer);
      // Starts the stored time at the server's present. The edit runs afterwards and can therefore
      // override it, along with run and runj.
      state["timer"]["t"] = std::to_string(serverNow);
      if (edit) edit(state);
      sections->Put(uid, 1, state);
      return 0;
    });
    ASSERT_TRUE(d.LogInThroughForm("idlefan", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Adventure"));
    ASSERT_TRUE(d.Reach("GameIdlePanel"));
    d.Settle();
  }
  size_t Sent(const std::string& function) {
    size_t n = 0;
    // Adds 1 for each recorded request of that name, so 0 means it was never sent.
    for (auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  std::string LastParam(const std::string& function, const std::string& key) {
    std::string v;
    // Later matches overwrite earlier ones; the result stays empty if the function was never
    // requested.
    for (auto& r : d.Server().Requests())
      if (r.function == function) v = r.Param(key);
    return v;
  }
  server::Json ServerState() {
    // Returns a copy, so a test must call this again to see later changes. The record must exist,
    // so Enter comes first.
    return d.Server().WithState([&](server::ServerState&) { return *sections->Find(uid, 1); });
  }
  game::CurIdlePonit& Point() { return *d.Rt().Data().IdlePoint(); }
  game::GameIdlePanel& View() { return d.Rt().Get<game::GameIdlePanel>(); }
  std::string W(const std::string& path) { return "UIRoot/GameIdlePanel/" + path; }
  bool Icon(int n) { return d.ClickIn("GameIdlePanel", "GameIdle_IconChild_" + std::to_string(n)); }
  std::string DropNum() { return d.Label(W("Anchor_Left/Panel/Sp_DropBg/Lbl_DropNum")); }
  // Runs a click as the host delivers it, without the tap's hit test.
  void Press(const std::string& path) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameIdleCtrl>().OnClick(d.Find(path)); });
  }

  driver::Driver d;
  std::shared_ptr<server::SectionStates> sections;
  int64_t uid = 0;
  int64_t serverNow = 1'800'000'000;
};

}  // namespace idle_test
