// The tower screen drawn from "TowerIn" replies the server might send, and
// its clocks running on from them.
#include <gtest/gtest.h>

#include "Logic/TowerRules.h"
#include "tests/tower/TowerFixture.h"

namespace {

using game::TowerInfo;

// Feeds the screen hand-written "TowerIn" records, so a test can start from states the prepared
// player is not in, such as an event one second from its end or progress above the floor's
// ceiling. Time then moves only through Wait.
class TowerReplies : public tower_test::TowerFixture {
 protected:
  // Enters, then opens the tower with this reply to its "TowerIn".
  void EnterWith(const std::string& reply) {
    // Queued before EnterTower because opening the tower is what asks for it. Callers need
    // ASSERT_NO_FATAL_FAILURE: a fatal assertion in here leaves only this helper, and the test
    // would go on without a tower screen.
    d.Server().QueueReply("TowerIn", server::QueuedReply::Raw(reply));
    ASSERT_NO_FATAL_FAILURE(EnterTower());
  }
  // evtt and cltt are seconds already elapsed, not seconds left: an evtt of 7199 out of an event's
  // 7200 leaves one second, and a cltt of 1300 reads as SoulTime 1301 after one tick. The record
  // goes into the JSON unescaped, so it must hold no quotes or backslashes.
  static std::string In(const std::string& record, int evtt, int vitt, int vit, int cltt) {
    return "30|{\"result\":\"200\",\"tower\":\"" + record + "\",\"evtt\":" + std::to_string(evtt) +
           ",\"vitt\":" + std::to_string(vitt) + ",\"vit\":" + std::to_string(vit) + ",\"cltt\":" + std::to_string(cltt) +
           "}";
  }
  std::string Sprite(const std::string& path) { return d.Sprite(path); }
};

TEST_F(TowerReplies, ADevilChallengeWithOneSecondLeftGoesAtTheSecondTick) {
  // Row 121 stands for monster 10045, of quality 6 with the gold flash.
  ASSERT_NO_FATAL_FAILURE(EnterWith(In("7;1;0;3;3;3;0;0;0;0;0;0;0;0;0;121;5;0;0", 7199, 0, 100, 0)));
  EXPECT_EQ(d.Label(Card(8, "Lbl_EventName")), "恶魔挑战");
  EXPECT_EQ(Sprite(Card(8, "Sp_EventIconBg")), "Common_Quality_5");
  EXPECT_EQ(Sprite(Card(8, "Sp_EventIconBg/Sp_MonsterIcon")), "MI_10045");
  EXPECT_TRUE(d.Active(Card(8, "Sp_EventIconBg/Sp_Star")));
  EXPECT_EQ(d.Label(Card(8, "Sp_EventTimeBg/Lbl_Time")), "0:01");
  // The first tick leaves both the label and the event as they were; the event goes at the second.
  // Waiting 2 seconds at once would miss a card removed one tick early.
  Wait(1);
  EXPECT_EQ(d.Label(Card(8, "Sp_EventTimeBg/Lbl_Time")), "0:01");
  EXPECT_EQ(Field(TowerInfo::eventID), 121);
  Wait(1);
  EXPECT_EQ(Field(TowerInfo::eventID), 0);
  EXPECT_EQ(Panel().EventTime, 0);
  // With the event gone, card 0 is in the list, face down.
  ASSERT_FALSE(d.FindIn("TowerMainPanel", "Sp_CardEvent_0").IsNull());
  EXPECT_TRUE(d.Active(W("ScrollView_Event/Grid_EventList/Sp_CardEvent_0/Sp_CardBack")));
}

TEST_F(TowerReplies, TheProgressBarAndTheExploreButtonFollowTheChosenFloor) {
  struct Case {
    const char* what;
    std::string record;
    std::string bar, button, sprite;
  };
  // The record's fifth number is the floor shown and its seventh the progress. Showing floor 1 of
  // a climb at floor 3 replaces the count with a text, so the 5 is not displayed. On floor 1, 25
  // is capped to 20/20 and the button turns into the floor challenge; on floor 2, 49 of 50 is one
  // short and keeps the explore button.
  const Case cases[] = {
      {"a floor below the climb's", "7;1;0;3;1;3;5;0;0;0;0;0;0;0;0;0;0;0;0", "本层探索完成（点击楼层按钮切换）", "探索",
       "Common_Btn_2"},
      {"progress past the ceiling", "7;1;0;1;1;1;25;0;0;0;0;0;0;0;0;0;0;0;0", "20/20", "楼层挑战", "Common_Btn_9"},
      {"progress short of the ceiling", "7;1;0;2;2;2;49;0;0;0;0;0;0;0;0;0;0;0;0", "49/50", "探索", "Common_Btn_2"},
  };
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  for (const Case& c : cases) {
    // Each case needs its own trip to the hub, since the screen asks for "TowerIn" when it is
    // opened again.
    d.Server().QueueReply("TowerIn", server::QueuedReply::Raw(In(c.record, 0, 0, 100, 0)));
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
    ASSERT_TRUE(d.Reach("MainPanel"));
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
    ASSERT_TRUE(d.Reach("TowerMainPanel"));
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), c.bar) << c.what;
    EXPECT_EQ(d.Label(W("Btn_Explore/Label")), c.button) << c.what;
    EXPECT_EQ(Sprite(W("Btn_Explore/Background")), c.sprite) << c.what;
  }
  // Below the climb's floor the slider is full.
  d.Server().QueueReply("TowerIn", server::QueuedReply::Raw(In(cases[0].record, 0, 0, 100, 0)));
  // The loop ended on the floor 2 case, so the first record is loaded once more before the slider
  // is read.
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Host().scene.Get<host::Slider>(Panel().ProBar_Explore)->value, 1.0);
}

TEST_F(TowerReplies, ACollectionPastItsTimeShowsZeroAndOneTapCollectsIt) {
  ASSERT_NO_FATAL_FAILURE(EnterWith(In("7;1;0;1;1;1;0;1;0;0;0;0;0;4008;0;0;0;0;0", 0, 0, 100, 1300)));
  Wait(1);
  EXPECT_EQ(d.Label(Card(2, "Sp_EventTimeBg/Lbl_Time")), "0:00");
  EXPECT_EQ(Panel().SoulTime, 1301);
  // This reply carries no record, so the zeros expected below come from the client clearing its
  // own fields.
  d.Server().QueueReply("TowerGetSoul", server::QueuedReply::Raw(R"(37|{"result":"200"})"));
  ASSERT_TRUE(d.Click(Card(2, "")));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(d.Exists("UIRoot/WndMessageBoxPanel"));  // no prompt
  ASSERT_FALSE(d.Server().Requests().empty());
  // Type 2 is the collecting request; reading the last request works because nothing else is sent
  // after the tap.
  EXPECT_EQ(d.Server().Requests().back().Param("type"), "2");
  EXPECT_EQ(Field(TowerInfo::collectSoul), 0);
  EXPECT_EQ(Field(TowerInfo::redSoul), 0);
}

TEST_F(TowerReplies, ARefusedTowerInShowsItsTipAndNoCards) {
  // EnterTower can't serve here: it requires a filled TowerInfoTab, and a refused reply brings no
  // record.
  ASSERT_NO_FATAL_FAILURE(d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); }));
  d.Settle();
  ASSERT_TRUE(d.RegisterAndEnterNewRole("climber2", "secret99", "爬塔魔王"));
  d.Server().QueueReply("TowerIn", server::QueuedReply::Raw(R"(30|{"result":"839"})"));
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "体力不足");
  EXPECT_TRUE(d.FindIn("TowerMainPanel", "Sp_CardEvent_1").IsNull());
  Wait(2);  // the timer runs on against an empty record
  EXPECT_EQ(Panel().CurVit, 0);
}

}  // namespace

namespace {

TEST_F(TowerReplies, AnExploreChargesTheFiendsItWasSentWithAndTheAlarmFollowsTheRule) {
  struct Case {
    const char* what;
    int fiendsBefore, fiendsAfter;
    bool ten, alarm;
  };
  // The charge depends on the fiends before the explore, the alarm on those after it and on the
  // kind of explore. Going from 0 to 1 costs what 0 fiends cost yet raises the alarm; going from 0
  // to 2 in a ten-explore raises none.
  const Case cases[] = {
      {"a first fiend appears", 0, 1, false, true},
      {"fiends were there", 3, 3, false, true},
      {"no fiend before or after", 0, 0, false, false},
      {"a ten-explore taking the count from 0 to 2", 0, 2, true, false},
  };
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  for (const Case& c : cases) {
    const std::string before = "7;1;" + std::to_string(c.fiendsBefore) + ";1;1;1;0;0;0;0;0;0;0;0;0;0;0;0;5";
    const std::string after = "7;1;" + std::to_string(c.fiendsAfter) + ";1;1;1;1;0;0;0;0;0;0;0;0;0;0;0;4";
    // All three values are set again for each case, because the previous explore changed the
    // record and the vitality.
    Panel().TowerInfoTab = game::GetTowerInfo(before);
    Panel().CurVit = 100;
    Panel().IsTenClimbTower = c.ten;
    d.Host().Dispatch([&] { Ctrl().RefreshEvent(); });
    if (c.fiendsBefore == 3) {
      EXPECT_EQ(d.Label(Card(1, "Lbl_NumText/Lbl_Num")), "3");
      EXPECT_EQ(d.Label(Card(1, "Sp_EventTimeBg/Lbl_Time")), "消耗体力+3");
    }
    d.Server().QueueReply("TowerExplore",
                          server::QueuedReply::Raw("31|{\"result\":\"200\",\"climb\":\"" + after +
                                                   "\",\"event\":0,\"id\":\"\",\"num\":\"\",\"exp\":5}"));
    ASSERT_TRUE(d.Click(W("Btn_Explore"))) << c.what;
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(Panel().CurVit, 100 - game::ExploreCost(c.fiendsBefore, c.ten)) << c.what;
    EXPECT_EQ(d.Active(W("Sp_VitBg/Sp_Warning")), c.alarm) << c.what;
    // Two seconds are enough for the alarm to end and for the black box to be hidden, so the next
    // case starts with neither showing.
    Wait(2);
    EXPECT_FALSE(d.Active(W("Sp_VitBg/Sp_Warning"))) << c.what;
    EXPECT_FALSE(d.Active(W("Sp_BlackBox"))) << c.what;
  }
}

}  // namespace
