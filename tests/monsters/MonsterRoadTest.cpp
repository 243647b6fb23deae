// A returning player past stage 1-5 browses the monsters against the local
// server: the bottom bar's monster button opens the hub, the list is
// filtered, a long press opens a card, the gallery opens another, and every
// back button leads where it came from. The card's new species stays on the
// client: the server's gallery is handed back unchanged at the next entry.
#include <gtest/gtest.h>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterDetailsPanel.h"
#include "host/scene/Gestures.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace {

class MonsterRoad : public ::testing::Test {
 protected:
  MonsterRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    sections = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    d.Server().WithState([&](server::ServerState& s) {
      s.AddAccount("monsterfan", "secret12", &uid);
      sections->Put(uid, 1, server::Json::parse(R"({
        "game":"Lord;3;12345;678;900;55;7;4;300;0;60;20;9;0;80;120;0;5;11;1",
        "sudoku":{"default":"s1","s1":"1;2","s2":"","s3":""},
        "timer":{"chapter":"2","timer":"211","t":"0","f":"1"},"run":0,"runj":0,
        "expbook":{},"goldbook":{},"reel":{},"magicbox":{},"stone":{},
        "role":["1;12003;5;2;0;1;0;1;0;0;0;0;0","2;10001;3;1;0;1;0;0;0;0;0;0;0",
                "3;10075;1;1;0;1;0;0;0;0;0;0;0","4;10004;1;1;0;1;0;0;0;0;0;0;0"],
        "chapter":{"1":"1;1","2":"211;0"},
        "gallery":"12003;10001;10075","skill":"0","prop":{},
        "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})"));
      return 0;
    });
  }
  void Enter() {
    ASSERT_TRUE(d.LogInThroughForm("monsterfan", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
  }
  std::string Gallery() {
    std::string out;
    for (const auto& v : *d.Rt().Data().Gallery()) out += (out.empty() ? "" : ";") + v.text();
    return out;
  }

  driver::Driver d;
  server::SectionStates* sections = nullptr;
  int64_t uid = 0;
};

TEST_F(MonsterRoad, BarToHubToListToDetailsAndBackThenTheGallery) {
  Enter();
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Monster"));
  ASSERT_TRUE(d.Reach("MonsterPanel"));
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_MonsterList"));
  ASSERT_TRUE(d.Reach("MonsterListPanel"));

  // Category 3 leaves 10004 alone.
  ASSERT_TRUE(d.ClickIn("MonsterListPanel", "Btn_MonsterFilter"));
  ASSERT_TRUE(d.RunUntil([&] { return !d.Find("WndMonsterFilterPanel").IsNull(); }));
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_3"));
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Btn_SortBattlePower"));
  d.Step(1);
  EXPECT_TRUE(d.FindIn("MonsterListPanel", "Sp_MonsterIcon_2").IsNull());
  host::ObjRef cell = d.FindIn("MonsterListPanel", "Sp_MonsterIcon_4");
  ASSERT_FALSE(cell.IsNull());

  host::Gestures g(d.Host(), [this](double s) { d.Advance(s); });
  ASSERT_TRUE(g.LongPress(cell, 0.7));
  ASSERT_TRUE(d.Reach("MonsterDetailsPanel"));
  EXPECT_TRUE(d.Host().scene.ActiveSelf(d.Rt().Get<game::MonsterDetailsPanel>().Sp_IsNew).value_or(false));
  EXPECT_EQ(Gallery(), "12003;10001;10075;10004");
  ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("MonsterListPanel"));
  EXPECT_FALSE(d.FindIn("MonsterListPanel", "Sp_MonsterIcon_4").IsNull());  // as it was left

  ASSERT_TRUE(d.ClickIn("MonsterListPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("MonsterPanel"));
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_MonsterGallery"));
  ASSERT_TRUE(d.Reach("MonsterGalleryPanel"));
  EXPECT_EQ(host::PlainText(d.Host().scene.Get<host::Label>(d.FindIn("MonsterGalleryPanel", "Label_num"))->text),
            "3/271");
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Sp_MonsterIcon_Bg_10004"));
  ASSERT_TRUE(d.Reach("MonsterDetailsPanel"));
  EXPECT_FALSE(d.Host().scene.ActiveSelf(d.Rt().Get<game::MonsterDetailsPanel>().Sp_IsNew).value_or(true));
  ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("MonsterGalleryPanel"));
  ASSERT_TRUE(d.ClickIn("MonsterGalleryPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("MonsterPanel"));
  // The hub's formation button still reaches the formation screen, whose back leads home.
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_BattleSquad"));
  ASSERT_TRUE(d.Reach("BattleSquadPanel"));
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("MonsterPanel"));

  // The client sent nothing for the gallery: the next entry brings the server's back.
  for (const auto& r : d.Server().Requests()) EXPECT_NE(r.function, "Gallery");
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Signout"));
  ASSERT_TRUE(d.Reach("LoginPanel"));
  d.Settle();
  Enter();
  EXPECT_EQ(Gallery(), "12003;10001;10075");
}

}  // namespace
