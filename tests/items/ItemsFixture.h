#pragma once
// A returning player against the local server, with the currencies, items
// and roster room the item and summon screens need, entered through the
// real screens to the hub.
#include <gtest/gtest.h>

#include <string>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"
#include "server/ServerState.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"

namespace items_test {

struct Seed {
  std::string gold = "100000", diamond = "1000", backPack = "10", heroLimit = "60", riceRoll = "0";
  std::string expbook = R"({"1001":2})", goldbook = R"({"2001":1})", reel = R"({"3061":1})", prop = R"({"5001":2})";
  std::string magicbox = R"({"601":1})";
  // UCIDs 1..n: the leader first.
  int roster = 4;
};

class ItemsRoad : public ::testing::Test {
 protected:
  ItemsRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }

  void SeedAndEnter(const Seed& s = {}) {
    std::string roles = "\"1;12003;5;2;0;1;0;1;0;0;0;0;0\"";
    for (int i = 2; i <= s.roster; ++i) roles += ",\"" + std::to_string(i) + ";10001;3;1;0;1;0;0;0;0;0;0;0\"";
    const std::string game = "Lord;1;" + s.gold + ";" + s.diamond + ";900;55;7;0;2100;0;0;" + s.backPack + ";10;0;" +
                             s.heroLimit + ";120;0;" + s.riceRoll + ";0";
    const std::string text = R"({"game":")" + game + R"(",
        "sudoku":{"default":"s1","s1":"1;2","s2":"","s3":""},
        "timer":{"chapter":"4","timer":"413","t":"0","f":"1"},"run":0,"runj":0,
        "expbook":)" + s.expbook +
                             R"(,"goldbook":)" + s.goldbook + R"(,"reel":)" + s.reel + R"(,"magicbox":)" + s.magicbox +
                             R"(,"stone":{},"role":[)" + roles + R"(],
        "chapter":{"1":"1;1","2":"1;1","3":"1;1","4":"414;0"},
        "gallery":"12003;10001","skill":"0","prop":)" +
                             s.prop + R"(,
        "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})";
    d.Server().WithState([&](server::ServerState& st) {
      st.AddAccount("itemfan", "secret12", &uid);
      st.Sections().Put(uid, 1, server::Json::parse(text));
      return 0;
    });
    ASSERT_TRUE(d.LogInThroughForm("itemfan", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
    d.Settle();
  }

  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    d.Settle();
  }
  double Field(size_t f) { return (*d.Rt().Data().UserData())[f].num(); }
  size_t Roster() { return d.Rt().Data().Monsters()->size(); }
  std::string LabelIn(std::string_view panel, std::string_view name) {
    auto* l = d.Host().scene.Get<host::Label>(d.FindIn(panel, name));
    return l ? host::PlainText(l->text) : std::string();
  }
  bool Shown(std::string_view panel, std::string_view name) {
    return d.Host().scene.ActiveInHierarchy(d.FindIn(panel, name));
  }
  bool InFlight() { return d.Rt().Get<game::GameNetManager>().PendingBound() != 0; }
  // Plays a reveal to its end as a player does: every monster card that
  // opens for a new species is looked at and left with its back button.
  // Returns the number of monster cards seen.
  int WatchReveal() {
    int cards = 0;
    for (int i = 0; i < 600 && d.Exists("UIRoot/WndSummonListPanel"); ++i) {
      d.Advance(0.1);
      if (d.Top() == "MonsterDetailsPanel") {
        ++cards;
        EXPECT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
        d.Step(1);
      }
      if (!Shown("WndSummonListPanel", "Btn_Skip")) break;
    }
    return cards;
  }
  std::vector<std::string> Reload() { return driver::CheckReloadEquivalence(d); }

  driver::Driver d;
  int64_t uid = 0;
};

}  // namespace items_test
