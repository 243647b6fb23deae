// The auto-dig window over the tower screen against the local server, as the
// prepared mid-game player (slots 1 and 2 open, 100 stamina, 2 soul
// speeders, 600 diamonds), the server keeping the client's time.
#include <gtest/gtest.h>

#include "Controller/WndTowerAudioCtrl.h"
#include "Logic/GameDataManager.h"
#include "View/WndTowerAudioPanel.h"
#include "host/scene/Gestures.h"
#include "server/StateEdits.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/tower/TowerFixture.h"

namespace {

using game::TowerInfo;

class TowerDig : public tower_test::TowerFixture {
 protected:
  TowerDig() : TowerFixture(tower_test::MidPlayerOnClientClock()) {}

  void OpenDig() {
    ASSERT_NO_FATAL_FAILURE(EnterTower());
    ASSERT_TRUE(d.ClickIn("TowerMainPanel", "Btn_Auto"));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(View().Drawn);
  }
  game::WndTowerAudioPanel& View() { return d.Rt().Get<game::WndTowerAudioPanel>(); }
  game::WndTowerAudioCtrl& Dig() { return d.Rt().Get<game::WndTowerAudioCtrl>(); }
  std::string Row(int n, const std::string& child) {
    return "UIRoot/WndTowerAudioPanel/Anchor_Center/Panel/Sp_Bg/ScrollView_AutoList/Grid_AutoList/Floors_" +
           std::to_string(n) + "/" + child;
  }
  std::string Caption(int n) { return d.Label(Row(n, "Btn_TowerBackage/Label")); }
  size_t DigRequests(const std::string& act) {
    size_t k = 0;
    for (const auto& r : d.Server().Requests())
      if (r.function == "TowerDig" && r.Param("act") == act) ++k;
    return k;
  }
  int64_t UserField(size_t f) { return (*d.Rt().Data().UserData())[f].i64(); }
};

TEST_F(TowerDig, OpeningDrawsTheSlotsTheServerKeeps) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  for (int n : {1, 2}) {
    EXPECT_EQ(Caption(n), "开  始") << n;
    EXPECT_FALSE(d.Active(Row(n, "Locked"))) << n;
    EXPECT_EQ(d.Label(Row(n, "Label_guaji/guaji_timer")), "1:00:00") << n;
    EXPECT_EQ(d.Label(Row(n, "Label_guaji/label_dec")), "可获得魂晶 15-25个") << n;
    EXPECT_EQ(d.Label(Row(n, "Label_XH/Label_TL")), "20") << n;
  }
  // Only the first locked slot offers its unlock.
  for (int n : {3, 4, 5}) EXPECT_TRUE(d.Active(Row(n, "Locked"))) << n;
  EXPECT_TRUE(d.Active(Row(3, "Locked/Btn_UnLocked")));
  EXPECT_FALSE(d.Active(Row(4, "Locked/Btn_UnLocked")));
  EXPECT_FALSE(d.Active(Row(5, "Locked/Btn_UnLocked")));
  EXPECT_EQ(d.Sprite(Row(1, "GItem_1/Sp_Icon")), "IT_4001");
}

TEST_F(TowerDig, ADigStartsOnceCountsDownAndIsCollectedThroughTheRewardWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  const int64_t vit = UserField(game::UserGameData::Vit);
  // Two presses while the start is on its way send one request.
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  d.Click(Row(1, "Btn_TowerBackage"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(DigRequests("1"), 1u);
  EXPECT_EQ(Panel().CurVit, 80);
  EXPECT_EQ(UserField(game::UserGameData::Vit), vit - 20);
  EXPECT_EQ(View().Slot(1).s, "1");
  EXPECT_EQ(Caption(1), "领  取");
  EXPECT_TRUE(d.Active(Row(1, "Locked/Label_DEC")));
  EXPECT_EQ(d.Label(Row(1, "Locked/Label_DEC")).rfind("挂机倒计时: 00:59:", 0), 0u) << d.Label(Row(1, "Locked/Label_DEC"));
  EXPECT_EQ(d.Label(Row(2, "Label_XH/Label_TL")), "20");

  // The started slot's button now only says the dig is not done: no second start, no second price.
  Wait(3);
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  d.Settle();
  EXPECT_EQ(d.Tip(), "领取时间未到");
  EXPECT_EQ(DigRequests("1") + DigRequests("2"), 1u);
  EXPECT_EQ(Panel().CurVit, 80);

  // The first tick after the end turns the slot finished.
  d.Advance(3590);
  Wait(5);
  EXPECT_TRUE(d.Active(Row(1, "Locked")));
  Wait(3);
  EXPECT_FALSE(d.Active(Row(1, "Locked")));
  EXPECT_EQ(d.Label(Row(1, "Label_guaji/guaji_timer")), "00:00:00");

  const auto stones = [&](int64_t id) { return d.Rt().Data().GetGameItem(game::Value(id)); };
  const double s1 = stones(4001), s2 = stones(4002), s8 = stones(4008);
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Caption(1), "开  始");
  EXPECT_EQ(View().Slot(1).s, "0");
  // Nothing is added before the reward window's OK.
  EXPECT_EQ(stones(4001) + stones(4002) + stones(4008), s1 + s2 + s8);
  ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  d.Settle();
  const double got = stones(4001) + stones(4002) + stones(4008) - s1 - s2 - s8;
  EXPECT_GE(got, 15);
  EXPECT_LE(got, 25);
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerDig, EachReplyLandsOnTheSlotItsRequestNamed) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  // Slot 2 digs floor 2; both starts are on their way at once, and slot 1's
  // slider is the last one pressed when the replies come.
  ASSERT_TRUE(d.Click(Row(2, "ClimT/SelectFloor_2")));
  ASSERT_TRUE(d.Click(Row(2, "ClimT/Panel_Down/Selet_Fr/FL_2")));
  EXPECT_EQ(d.Label(Row(2, "Label_guaji/label_dec")), "可获得魂晶 12-20个");
  ASSERT_TRUE(d.Click(Row(2, "Btn_TowerBackage")));
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  d.Host().Press(d.Find(Row(1, "ProBar_Explore/Thumb")), true);
  EXPECT_EQ(Dig().ActiveSlot(), 1u);
  ASSERT_TRUE(d.Settle());
  d.Host().Press(d.Find(Row(1, "ProBar_Explore/Thumb")), false);
  EXPECT_EQ(View().Slot(1).f, "1");
  EXPECT_EQ(View().Slot(2).f, "2");
  EXPECT_EQ(Caption(1), "领  取");
  EXPECT_EQ(Caption(2), "领  取");
  EXPECT_EQ(Panel().CurVit, 60);
  // A reopened window shows the server's copy of both.
  ASSERT_TRUE(d.Click("UIRoot/WndTowerAudioPanel/Anchor_Center/Panel/Sp_Bg/Btn_Back"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("TowerMainPanel", "Btn_Auto"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(View().Slot(1).f, "1");
  EXPECT_EQ(View().Slot(2).f, "2");
}

TEST_F(TowerDig, StartsTheWindowRefusesSendNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  struct Case {
    const char* what;
    int floor;
    int64_t hours, vit, speeders;
    const char* tip;
  };
  // Floor 3 takes 20 stamina and 1 soul speeder an hour.
  const Case cases[] = {
      {"79 stamina for 80", 3, 4, 79, 4, "体力不足"},
      {"3 speeders for 4", 3, 4, 100, 3, "摄魂妖数量不足!"},
  };
  for (const Case& c : cases) {
    Panel().CurVit = c.vit;
    Panel().SetField(TowerInfo::soulSpeeder, c.speeders);
    ASSERT_TRUE(d.Click(Row(1, "ClimT/SelectFloor_1")));
    ASSERT_TRUE(d.Click(Row(1, "ClimT/Panel_Down/Selet_Fr/FL_" + std::to_string(c.floor))));
    // The thumb dragged to the fourth hour mark.
    host::Gestures finger(d.Host(), [&](double t) { d.Advance(t); });
    ASSERT_TRUE(finger.Drag(d.Find(Row(1, "ProBar_Explore/Thumb")), d.Find(Row(1, "item_time/Label_4"))));
    EXPECT_EQ(Dig().SliderHours(1), c.hours) << c.what;
    EXPECT_EQ(d.Label(Row(1, "Label_guaji/guaji_timer")), "4:00:00") << c.what;
    ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
    d.Settle();
    EXPECT_EQ(d.Tip(), c.tip) << c.what;
    EXPECT_EQ(DigRequests("1"), 0u) << c.what;
    Wait(2);
  }
  // The short resource is drawn red.
  EXPECT_NE(d.RawLabel(Row(1, "Label_XH/Label_ZH")).find("ff0000"), std::string::npos);
}

TEST_F(TowerDig, UnlockingTheFirstLockedSlotCostsItsPriceOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  const int64_t diamonds = UserField(game::UserGameData::Diamond);
  ASSERT_TRUE(d.Click(Row(3, "Locked/Btn_UnLocked")));
  d.Settle();
  EXPECT_EQ(d.RawLabel("WndExpendPanel/Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg/Lbl_CostNum"), "[b]400[-]");
  ASSERT_TRUE(d.ClickIn("WndExpendPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(UserField(game::UserGameData::Diamond), diamonds - 400);
  EXPECT_FALSE(d.Active(Row(3, "Locked")));
  EXPECT_EQ(Caption(3), "开  始");
  EXPECT_TRUE(d.Active(Row(4, "Locked/Btn_UnLocked")));
  EXPECT_EQ(DigRequests("3"), 1u);
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerDig, TheBottomBarsTowerButtonClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
  ASSERT_TRUE(d.Settle());
  EXPECT_TRUE(d.Find("WndTowerAudioPanel").IsNull());
  EXPECT_EQ(d.Top(), "TowerMainPanel");
}

TEST_F(TowerDig, ADigWhoseEndHasComeWhileTheWindowWasClosedOpensFinished) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(d.Click("UIRoot/WndTowerAudioPanel/Anchor_Center/Panel/Sp_Bg/Btn_Back"));
  d.Settle();
  d.Advance(3600);  // an hour on: its end has come
  ASSERT_TRUE(d.ClickIn("TowerMainPanel", "Btn_Auto"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Caption(1), "领  取");
  EXPECT_FALSE(d.Active(Row(1, "Locked")));
  EXPECT_EQ(d.Label(Row(1, "Label_guaji/guaji_timer")), "00:00:00");
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(DigRequests("2"), 1u);
  EXPECT_FALSE(d.Find("WndGetRewardPanel").IsNull());
}

// The record's stamina is its own value beside the tower's: a dig the
// tower's stamina pays for lowers it by the same amount, but never below 0,
// on the screen's copy as on the server's.
TEST_F(TowerDig, ADigLeavesTheRecordsStaminaAtZeroNotBelow) {
  ASSERT_NO_FATAL_FAILURE(OpenDig());
  const int64_t uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  d.Server().WithState([&](server::ServerState& s) {
    server::SetGameValue(*s.CurrentState(uid), server::kVit, 15);
    return 0;
  });
  d.Host().Dispatch([&] { d.Rt().Data().SetVit(game::Value(15)); });
  ASSERT_TRUE(d.Click(Row(1, "Btn_TowerBackage")));  // one hour on dig floor 1: 20 stamina
  ASSERT_TRUE(d.Settle());
  ASSERT_EQ(View().Slot(1).s, "1");
  EXPECT_EQ(Panel().CurVit, 80);
  EXPECT_EQ(UserField(game::UserGameData::Vit), 0);
  EXPECT_EQ(d.Server().WithState([&](server::ServerState& s) { return server::GameValue(*s.CurrentState(uid), server::kVit); }),
            0);
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << ::testing::PrintToString(diffs);
}

}  // namespace
