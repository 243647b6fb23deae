// Fusion, firing and transfer played through their screens against the
// local server: what each sends (once per press), what the reply changes in
// the client's copy (the monsters and costs the request named), and a
// re-entry handing out the same state.
#include <gtest/gtest.h>

#include "Controller/CompoundCtrl.h"
#include "Controller/MonsterFiredCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameNetManager.h"
#include "View/CompoundPanel.h"
#include "View/MonsterFiredPanel.h"
#include "host/scene/Gestures.h"
#include "server/FusionHandlers.h"
#include "server/SectionHandlers.h"
#include "server/StateEdits.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"

namespace {

// 2 (10002, level 2) and 3 (10051) fuse by recipe 40 into 10084 for 2000 soul
// stones; 4 (10001, quality 1) and 5 (10010, quality 2) are untouched; 6 stands
// in s1; 7 carries growth to transfer.
constexpr const char* kState = R"({
  "game":"Lord;3;12345;678;900;55;2500;4;2100;0;60;20;9;0;80;120;0;5;11;1",
  "sudoku":{"default":"s1","s1":"1;6","s2":"","s3":""},
  "timer":{"chapter":"3","timer":"313","t":"0","f":"1"},"run":0,"runj":0,
  "expbook":{},"goldbook":{},"reel":{},"magicbox":{},"stone":{},
  "role":["1;12003;5;2;0;1;0;1;0;0;0;0;0","2;10002;2;1;0;1;0;0;0;0;0;0;0","3;10051;1;1;0;1;0;0;0;0;0;0;0",
          "4;10001;1;1;0;1;0;0;0;0;0;0;0","5;10010;1;1;0;1;0;0;0;0;0;0;0","6;10005;3;1;0;1;0;0;0;0;0;0;0",
          "7;10003;17;6;1;3;12;0;0;0;0;0;0"],
  "chapter":{"1":"1;1","2":"1;1","3":"313;0"},
  "gallery":"12003;10002;10051;10001;10010;10005;10003","skill":"0","prop":{},
  "orderID":"","chgConfID":"","roleCTime":"2016-03-01 12:00:00"})";

class FusionRoad : public ::testing::Test {
 protected:
  FusionRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    auto* sections = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    d.Server().WithState([&](server::ServerState& s) {
      s.AddAccount("fusionplayer", "secret12", &uid);
      sections->Put(uid, 1, server::Json::parse(kState));
      return 0;
    });
  }
  void Enter() {
    ASSERT_TRUE(d.LogInThroughForm("fusionplayer", "secret12"));
    ASSERT_TRUE(d.EnterSectionToHub());
  }
  void Open(const char* screen, const char* panel) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    ASSERT_TRUE(d.Reach(panel));
  }
  size_t Sent(const std::string& function) {
    size_t n = 0;
    for (auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  bool Owns(int64_t ucid) { return d.Rt().Data().MonsterDic()->count(ucid) != 0; }
  double Field(size_t f) { return (*d.Rt().Data().UserData())[f].num(); }
  void Pick(const char* slot, int64_t ucid, const char* back) {
    ASSERT_TRUE(d.ClickIn(back, slot));
    ASSERT_TRUE(d.Reach("SelMonsterPanel"));
    ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_" + std::to_string(ucid)));
    ASSERT_TRUE(d.Reach(back));
  }
  void ExpectReloadEquivalent() {
    const auto diffs = driver::CheckReloadEquivalence(d);
    for (const auto& line : diffs) ADD_FAILURE() << line;
  }

  driver::Driver d;
  int64_t uid = 0;
};

TEST_F(FusionRoad, AFusionSendsOnceConsumesThePairAndEndsOnTheNewMonster) {
  using game::UserGameData;
  Enter();
  Open("Compound", "CompoundPanel");
  // Only one slot: no cost yet, and the fuse button asks for both.
  Pick("Btn_AddMainMonster", 2, "CompoundPanel");
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Lbl_CostSoul"), "...");
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_Compount"));
  EXPECT_EQ(d.Tip(), "需要同时选择主怪副怪才能进行合成！");
  Pick("Btn_AddViceMonster", 3, "CompoundPanel");
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Lbl_CostSoul"), "2000");
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Lbl_GetExp"), "48");  // 0.8 x (60 + 0)
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Btn_EndLook/Lbl_MonsterName"), "霜魔童");

  // A refusal leaves everything and the window open.
  d.Server().QueueReply("Merge", server::QueuedReply::Code("821"));
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_Compount"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("WndComPreviewPanel"); }));
  ASSERT_TRUE(d.ClickIn("WndComPreviewPanel", "Btn_Ture"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "灵魂石不足");
  EXPECT_TRUE(Owns(2) && Owns(3));
  EXPECT_EQ(Field(UserGameData::SoulNum), 2500);
  ASSERT_TRUE(d.Exists("WndComPreviewPanel"));

  // The vice monster has meanwhile been put in s2 on both sides (the picker
  // chose it while it stood in no squad): the server never consumes a squad
  // member, so nothing changes until it leaves the squad again.
  auto squad = [&](bool in) {
    auto& s2 = d.Rt().Data().Embattle()->s2;
    s2.clear();
    if (in) s2.push_back(game::Value("3"));
    d.Server().WithState([&](server::ServerState& s) {
      (*s.Sections().Find(uid, 1))["sudoku"]["s2"] = in ? "3" : "";
      return 0;
    });
  };
  squad(true);
  ASSERT_TRUE(d.ClickIn("WndComPreviewPanel", "Btn_Ture"));
  ASSERT_TRUE(d.Settle());
  EXPECT_TRUE(Owns(2) && Owns(3));
  EXPECT_EQ(Field(UserGameData::SoulNum), 2500);
  ASSERT_TRUE(d.Exists("WndComPreviewPanel"));
  squad(false);

  // Two presses while the first is on its way send one fusion.
  const double expBefore = Field(UserGameData::Experience);
  d.Server().QueueReply("Merge", server::QueuedReply::Slow(300));
  ASSERT_TRUE(d.ClickIn("WndComPreviewPanel", "Btn_Ture"));
  d.ClickIn("WndComPreviewPanel", "Btn_Ture");
  ASSERT_TRUE(d.RunUntil([&] { return !Owns(2); }));
  EXPECT_EQ(Sent("Merge"), 3u);  // the two refused ones and this one
  EXPECT_FALSE(Owns(3));
  EXPECT_TRUE(d.Rt().Data().Embattle()->s2.empty());
  ASSERT_TRUE(Owns(8));
  EXPECT_EQ(d.Rt().Data().Monsters()->back(), d.Rt().Data().MonsterDic()->at(8));
  EXPECT_EQ(Field(UserGameData::SoulNum), 500);
  // 0.8 x 60 back, beside what the idle clock credits meanwhile.
  const double gained = Field(UserGameData::Experience) - expBefore;
  EXPECT_GE(gained, 48);
  EXPECT_LT(gained, 48 + 30);
  // The slots let go of the consumed pair at once, while the animation plays.
  auto& compound = d.Rt().Get<game::CompoundPanel>();
  EXPECT_EQ(compound.SelMainUCID, 0);
  EXPECT_EQ(compound.SelViceUCID, 0);
  EXPECT_FALSE(d.Exists("WndComPreviewPanel"));
  EXPECT_TRUE(d.Rt().Get<game::CompoundCtrl>().Animating());
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_AddMainMonster"));
  EXPECT_EQ(d.Top(), "CompoundPanel");  // the slots answer nothing meanwhile

  d.Advance(3.3);
  ASSERT_TRUE(d.Reach("MonsterDetailsPanel"));
  ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("CompoundPanel"));
  EXPECT_EQ(compound.SendID, -1);
  EXPECT_FALSE(d.Exists("CompoundPanel/Anchor_Center/Panel/Sp_CompoundBg/CompoundAnimation"));
  ExpectReloadEquivalent();
}

TEST_F(FusionRoad, FiringByQualityRemovesTheMonstersSentEvenIfTheSelectionChanged) {
  using game::UserGameData;
  Enter();
  Open("MonsterFired", "MonsterFiredPanel");
  auto& view = d.Rt().Get<game::MonsterFiredPanel>();
  // Neither the leader nor the squad's 6 is listed.
  std::vector<int64_t> listed;
  for (auto& m : view.m_CurShowMonster) listed.push_back((*m)[game::UserMonster::UCID].i64());
  EXPECT_EQ(listed, (std::vector<int64_t>{7, 2, 5, 3, 4}));  // quality, power, then id as text, descending

  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_FiredCount"));
  EXPECT_EQ(d.Tip(), "请选择需要献祭的妖怪！");
  // Quality 2 and below, untouched only: 5, 3 and 4; 2 (level 2) is not.
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_BatchCheck"));
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_Quality_2"));
  EXPECT_EQ(view.SelUcidTab, (std::vector<int64_t>{5, 3, 4}));
  EXPECT_TRUE(d.Active("MonsterFiredPanel/Anchor_Center/Panel/ScrollView_Monster/Grid_Monster/"
                       "Grid_MonsterIconListObj_1/Sp_MonsterIcon_5/Sp_Sign"));
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_FiredCount"));
  EXPECT_EQ(d.Label("MonsterFiredPanel/Anchor_Center/Panel/Pnl_FireCount/Lbl_SoulNum"), "19");
  EXPECT_EQ(d.Label("MonsterFiredPanel/Anchor_Center/Panel/Pnl_FireCount/Lbl_ExpNum"), "0");

  d.Server().QueueReply("Fire", server::QueuedReply::Slow(400));
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_Ok"));
  d.ClickIn("MonsterFiredPanel", "Btn_Ok");
  // While it is on its way the player closes the panel and picks 2 as well.
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_Cancel"));
  ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Sp_MonsterIcon_2"));
  ASSERT_TRUE(d.RunUntil([&] { return !Owns(5); }));
  EXPECT_EQ(Sent("Fire"), 1u);
  EXPECT_FALSE(Owns(4) || Owns(3));
  EXPECT_TRUE(Owns(2));  // chosen after the request left: not fired
  EXPECT_EQ(Field(UserGameData::SoulNum), 2519);
  // The rebuilt rows apply the quality-2 choice again, which lets go of 2.
  EXPECT_TRUE(view.SelUcidTab.empty());
  ExpectReloadEquivalent();
}

TEST_F(FusionRoad, TransferMovesTheGrowthAndChargesTheDialogsCost) {
  using game::UserGameData;
  using game::UserMonster;
  Enter();
  Open("MonsterTransfer", "MonsterTransferPanel");
  EXPECT_FALSE(d.Active("MonsterTransferPanel/Anchor_Center/Panel/Lbl_Timer"));  // opened in 2016
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Lbl_Num"), "200");
  ASSERT_TRUE(d.ClickIn("MonsterTransferPanel", "Btn_MonsterTransfer"));
  EXPECT_EQ(d.Tip(), "请选择妖怪！");
  Pick("Btn_MainSelMonster", 5, "MonsterTransferPanel");
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Sp_MainPowerBg/Lbl_Level"), "1>>1");
  Pick("Btn_ViceSelMonster", 7, "MonsterTransferPanel");
  // The target's comparison follows the source chosen after it.
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Sp_MainPowerBg/Lbl_Level"), "1>>17");
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Sp_MainPowerBg/Grid_MonsterAttr/品阶/Lbl_TargetAttr"),
            "6/10");
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Sp_VicePowerBg/Grid_MonsterAttr/觉醒/Lbl_TargetAttr"),
            "未觉醒");
  ASSERT_TRUE(d.ClickIn("MonsterTransferPanel", "Btn_MonsterTransfer"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("WndExpendPanel"); }));
  ASSERT_TRUE(d.ClickIn("WndExpendPanel", "Btn_Ok"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Tip() == "灵力转移成功！"; }));
  EXPECT_EQ(Sent("Transfer"), 1u);
  EXPECT_EQ(Field(UserGameData::Diamond), 478);
  const auto& dic = *d.Rt().Data().MonsterDic();
  EXPECT_EQ((*dic.at(5))[UserMonster::MonsterClass].num(), 6);
  EXPECT_EQ((*dic.at(5))[UserMonster::MonsterLevel].num(), 17);
  EXPECT_EQ((*dic.at(5))[UserMonster::StrongLevel].num(), 12);
  EXPECT_EQ((*dic.at(5))[UserMonster::WakeUpLevel].num(), 1);
  EXPECT_EQ((*dic.at(5))[UserMonster::BreakUp].num(), 3);
  EXPECT_EQ((*dic.at(7))[UserMonster::MonsterLevel].num(), 1);
  EXPECT_EQ((*dic.at(7))[UserMonster::MonsterClass].num(), 1);
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Sp_MainPowerBg/Lbl_MonsterName"), "");
  ExpectReloadEquivalent();
}

TEST_F(FusionRoad, AFreeTransferStaysFreeWhenTheWeekEndsBeforeItsReply) {
  using game::UserGameData;
  Enter();
  // The section opened six days ago (server time).
  auto section = d.Rt().Data().SelectServer();
  const auto opened = d.Host().game.GetServerTime().AddDays(-6);
  (*section)[game::SectionInfo::SectionDate] = game::Value(opened.Tostring("yyyy-MM-dd HH:mm:ss.0"));
  Open("MonsterTransfer", "MonsterTransferPanel");
  EXPECT_TRUE(d.Active("MonsterTransferPanel/Anchor_Center/Panel/Lbl_Timer"));
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Lbl_Timer"),
            "结束时间:" + opened.AddDays(7).Tostring("yyyy-MM-dd HH时mm分"));
  EXPECT_EQ(d.Label("MonsterTransferPanel/Anchor_Center/Panel/Lbl_Num"), "0");
  Pick("Btn_MainSelMonster", 5, "MonsterTransferPanel");
  Pick("Btn_ViceSelMonster", 7, "MonsterTransferPanel");
  ASSERT_TRUE(d.ClickIn("MonsterTransferPanel", "Btn_MonsterTransfer"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("WndExpendPanel"); }));
  EXPECT_EQ(d.Label("WndExpendPanel/Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg/Lbl_CostNum"), "0");
  // The reply comes back after the week is over: the dialog's price holds.
  d.Server().QueueReply("Transfer", server::QueuedReply::Code("200").After(300));
  ASSERT_TRUE(d.ClickIn("WndExpendPanel", "Btn_Ok"));
  d.Host().clock.SetDeviceMillis(d.Host().clock.DeviceMillis() + 2 * 86400000LL);
  ASSERT_TRUE(d.RunUntil([&] { return d.Tip() == "灵力转移成功！"; }));
  EXPECT_EQ(Field(UserGameData::Diamond), 678);
  EXPECT_EQ((*d.Rt().Data().MonsterDic()->at(5))[game::UserMonster::MonsterLevel].num(), 17);
}

}  // namespace
