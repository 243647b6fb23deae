// The tower screen against the local server, as the prepared mid-game
// player: one fiend phantom, one red soul deposit, 9 of 20 explores on
// floor 1, 2 soul speeders and 2 vouchers, full stamina.
#include <gtest/gtest.h>

#include "Controller/BattleCtrl.h"
#include "Logic/BattleRecord.h"
#include "Logic/FightPlayback.h"
#include "View/BattlePanel.h"
#include "Logic/BattleHooks.h"
#include "Logic/GameDataManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/tower/TowerFixture.h"

namespace {

using game::TowerInfo;

class TowerScreen : public tower_test::TowerFixture {
 protected:
  // Reads the item count on the host's dispatch path. The value is returned right after Dispatch,
  // so this relies on the callback having run by then.
  int64_t Items(int64_t id) {
    int64_t n = 0;
    d.Host().Dispatch([&] { n = static_cast<int64_t>(d.Rt().Data().GetGameItem(game::Value(id))); });
    return n;
  }
  int64_t Experience() { return (*d.Rt().Data().UserData())[game::UserGameData::Experience].i64(); }
  // The ASSERT macros need a function returning void. A failure in here ends this helper only; the
  // calling test goes on with its next line.
  void Explore() {
    ASSERT_TRUE(d.Click(W("Btn_Explore")));
    ASSERT_TRUE(d.Settle());
  }
  // Gives the client's record as text, which lets two states be compared in one check; the text is
  // empty while the panel holds no record.
  std::string Record() { return Panel().TowerInfoTab ? game::TowerInfoText(*Panel().TowerInfoTab) : ""; }
};

TEST_F(TowerScreen, OpeningDrawsTheClimbTheServerKeeps) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"TowerMainPanel"}));
  EXPECT_EQ(d.Label(W("Sp_CurTowerFloorBg/Lbl_CurTowerFloor")), "1F");
  EXPECT_EQ(d.Label(W("Sp_VitBg/Lbl_VitNum")), "100/100");
  EXPECT_EQ(d.Label(W("Sp_BeastEaterBg/Lbl_BeastEaterNum")), "2");
  EXPECT_EQ(d.Label(W("Sp_ClimbTowerVoucherBg/Lbl_ClimbTowerVoucherNum")), "2");
  EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), "9/20");
  EXPECT_EQ(d.Label(W("Btn_Explore/Label")), "探索");
  // The fiend phantom: level, count and the extra stamina each explore costs.
  EXPECT_EQ(d.Label(Card(1, "Lbl_EventName")), "魔王幻影");
  EXPECT_EQ(d.Label(Card(1, "Sp_EventIconBg/Sp_LevelBg/Lbl_Level")), "LV1");
  EXPECT_EQ(d.Label(Card(1, "Lbl_NumText/Lbl_Num")), "1");
  EXPECT_EQ(d.Label(Card(1, "Sp_EventTimeBg/Lbl_Time")), "消耗体力+1");
  EXPECT_TRUE(d.Active(W("Lbl_VitRule")));
  // One red soul deposit; the other soul cards lie face down, and the devil
  // card shows the waiting contract.
  EXPECT_EQ(d.Label(Card(2, "Lbl_EventName")), "顺从之魂");
  EXPECT_FALSE(d.Active(Card(2, "Sp_CardBack")));
  for (int k = 3; k <= 7; ++k) EXPECT_TRUE(d.Active(Card(k, "Sp_CardBack"))) << k;
  // The card is looked up first, so that a missing card fails here and is not mistaken for one
  // that is face up.
  ASSERT_FALSE(d.FindIn("TowerMainPanel", "Sp_CardEvent_9").IsNull());
  EXPECT_FALSE(d.Active(Card(9, "Sp_CardBack")));
  EXPECT_EQ(d.Label(Card(9, "Lbl_EventName")), "恶魔契约");
  // Full stamina: the clock does not count.
  Wait(3);
  // At the limit neither stamina nor count may move, the same rule as the "at the limit" case of
  // StepStamina.
  EXPECT_EQ(Panel().CurVit, 100);
  EXPECT_EQ(Panel().VitTime, 0);
}

TEST_F(TowerScreen, ExploringOnceAndTenTimesCostsStaminaRegeneratesAndStaysInStepWithTheServer) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  const int64_t exp0 = Experience();
  Explore();
  EXPECT_EQ(Panel().CurVit, 98);  // one plus one for the fiend
  EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), "10/20");
  EXPECT_GT(Experience(), exp0);
  EXPECT_TRUE(d.Active(W("Sp_BlackBox")));  // the gain strip covers the screen
  // The strip has to be gone before the toggle below can be clicked, as it covers the screen.
  Wait(2);
  EXPECT_FALSE(d.Active(W("Sp_BlackBox")));

  // Read after the single explore and before the ten: a phantom found by the first raises the
  // price of the second, while those found by the ten themselves do not.
  const int64_t fiends = Field(TowerInfo::fiendNum);
  ASSERT_TRUE(d.Click(W("Btn_Explore/Toggle_IsTen")));
  Explore();
  // Its finds come in the drop list, whose OK files the tower stones.
  ASSERT_TRUE(d.ClickIn("WndTowerExplorePanel", "Btn_Ok"));
  d.Settle();
  // A devil challenge among them asks to replace the waiting contract: kept.
  ASSERT_TRUE(d.ClickIn("WndTowerEventPanel", "Btn_Cancel"));
  d.Settle();
  // With one phantom the ten explores cost 10 * (1 + 1) = 20 and leave 78; with two they cost 30
  // and leave 68.
  EXPECT_EQ(Panel().CurVit, 98 - 10 * (fiends + 1));
  EXPECT_EQ(Field(TowerInfo::ClimbTowerVoucher), 1);
  // The ten explores bring 10/20 to the floor's ceiling, and the explore button turns into the
  // floor challenge.
  EXPECT_EQ(d.Label(W("ProBar_Explore/Label")), "20/20");
  EXPECT_EQ(d.Label(W("Btn_Explore/Label")), "楼层挑战");

  // One point a minute: the tick after sixty counted seconds gains it.
  const int64_t before = Panel().CurVit;
  // The wait below is 60 minus the count, so the count must still be under 60 here.
  ASSERT_LT(Panel().VitTime, 60);
  // Brings the count to exactly 60, where nothing is gained yet: a count of 12 waits 48 seconds.
  // The single second after it gains the point.
  Wait(static_cast<int>(60 - Panel().VitTime));
  EXPECT_EQ(Panel().CurVit, before);
  Wait(1);
  EXPECT_EQ(Panel().CurVit, before + 1);
  // Searches for the numbers instead of comparing the whole label, which may hold more than them
  // while stamina is regenerating.
  EXPECT_NE(d.Label(W("Sp_VitBg/Lbl_VitNum")).find(std::to_string(before + 1) + "/100"), std::string::npos);

  // A new TowerIn hands out exactly the client's copy.
  const std::string record = Record();
  const int64_t vit = Panel().CurVit;
  // Text and stamina are saved first, because the panel's own values are what the reopened screen
  // is measured against.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(Record(), record);
  EXPECT_EQ(Panel().CurVit, vit);
  // Each returned line is reported as its own failure without stopping the loop, so one run lists
  // them all; an empty result passes.
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerScreen, ARefusedExploreSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  struct Case {
    const char* what;
    int64_t vit, vouchers, collecting;
    bool ten;
    const char* tip;
  };
  // With the one phantom a single explore costs 2 and ten cost 20. Stamina 1 is thus short for
  // one, and 19 is short for ten while the voucher is missing too, which shows which check comes
  // first. The last case has stamina enough, so only the voucher can refuse it.
  const Case cases[] = {
      {"a soul is being collected", 100, 2, 4008, false, "宝石正在开采"},
      {"stamina below the cost", 1, 2, 0, false, "体力不足"},
      {"stamina is checked before the voucher", 19, 0, 0, true, "体力不足"},
      {"a ten-explore without a voucher", 100, 0, 0, true, "快速探索券数量不足"},
  };
  for (const Case& c : cases) {
    // Only the panel's copy is changed, not the server's. All four values are set each round, so
    // no case inherits anything from the one before.
    Panel().CurVit = c.vit;
    Panel().SetField(TowerInfo::ClimbTowerVoucher, c.vouchers);
    Panel().SetField(TowerInfo::collectSoul, c.collecting);
    Panel().IsTenClimbTower = c.ten;
    const size_t sent = Requests("TowerExplore");
    ASSERT_TRUE(d.Click(W("Btn_Explore"))) << c.what;
    d.Settle();
    // An unchanged request count shows that the client itself refused; the tip alone could also
    // follow a reply from the server.
    EXPECT_EQ(Requests("TowerExplore"), sent) << c.what;
    EXPECT_EQ(d.Tip(), c.tip) << c.what;
    EXPECT_EQ(Panel().CurVit, c.vit) << c.what;
    Wait(3);  // the tip fades
  }
}

TEST_F(TowerScreen, MiningCountsDownAndASpeedUpCollectsTheSoulAtOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  const int64_t held = Items(4008);
  ASSERT_TRUE(d.Click(Card(2, "")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  EXPECT_EQ(d.Label("UIRoot/WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "魂魄采集");
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Field(TowerInfo::collectSoul), 4008);
  EXPECT_TRUE(d.Active(Card(2, "Sp_EventTimeBg")));
  // The label shows the time before each tick: the first second shows 20 * 60 - 0 as 20:00, the
  // second shows 1199 seconds as 19:59.
  Wait(1);
  EXPECT_EQ(d.Label(Card(2, "Sp_EventTimeBg/Lbl_Time")), "20:00");
  Wait(1);
  EXPECT_EQ(d.Label(Card(2, "Sp_EventTimeBg/Lbl_Time")), "19:59");
  // While it runs the other cards and exploring are refused.
  ASSERT_TRUE(d.Click(Card(1, "")));
  d.Step();
  EXPECT_EQ(d.Tip(), "宝石正在开采");
  // The refusal comes in place of the fiend's dialog, not after it.
  EXPECT_FALSE(d.Exists("UIRoot/WndMessageBoxPanel"));

  // A speed-up of cost 1 with 2 speeders.
  ASSERT_TRUE(d.Click(Card(2, "")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  EXPECT_EQ(d.Label("UIRoot/WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "加速采集");
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  // The soul arrives although only two of its twenty minutes' seconds have passed; the speeder
  // pays for the rest.
  EXPECT_EQ(Items(4008), held + 1);
  EXPECT_EQ(Field(TowerInfo::soulSpeeder), 1);
  EXPECT_EQ(Field(TowerInfo::collectSoul), 0);
  EXPECT_EQ(Field(TowerInfo::redSoul), 0);
  EXPECT_TRUE(d.Active(Card(2, "Sp_CardBack")));  // the last deposit: face down
  EXPECT_EQ(d.Label(W("Sp_BeastEaterBg/Lbl_BeastEaterNum")), "1");
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;

  // A repeated acceptance with nothing pending grants nothing twice.
  d.Server().QueueReply("TowerGetSoul", server::QueuedReply::Raw(R"(37|{"result":"200"})"));
  d.Server().QueueReply("TowerMine", server::QueuedReply::Raw(R"(36|{"result":"200"})"));
  // The controller is called directly, because a click on the face-down card need not lead to this
  // request.
  d.Host().Dispatch([&] { Ctrl().SendTowerGetSoul(2); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Items(4008), held + 1);
  // Stands for a collection already running. The accepted mining of 4008 must not overwrite it, so
  // 4009 has to remain.
  Panel().SetField(TowerInfo::collectSoul, 4009);
  d.Host().Dispatch([&] { Ctrl().SendTowerMine(4008); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Field(TowerInfo::collectSoul), 4009);
}

TEST_F(TowerScreen, ASingleExploreGrantsTheStoneCountTheReplyNames) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  const int64_t held = Items(4002);
  // The reply below carries the present record back, so the items are the only thing it changes.
  const std::string climb = Record();
  // Ids and counts pair up by position: "4002;4008" with "3;1" means three of 4002 and one of
  // 4008.
  d.Server().QueueReply("TowerExplore", server::QueuedReply::Raw("31|{\"result\":\"200\",\"climb\":\"" + climb +
                                                                     "\",\"event\":0,\"id\":\"4002;4008\",\"num\":\"3;1\",\"exp\":0}"));
  Explore();
  EXPECT_EQ(Items(4002), held + 3);
  ASSERT_TRUE(d.Active(W("Sp_BlackBox")));
  EXPECT_EQ(d.Host().scene.Get<host::Label>(d.FindIn("TowerMainPanel", "Lbl_ItemNum"))->text, "[b]+3[-]");
}

// The fight may be won or lost, so the test takes the outcome from the battle screen and checks
// the record for either case.
TEST_F(TowerScreen, AFiendFightWonOnTheBattleScreenWritesBackIntoTheRecord) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_TRUE(d.Click(Card(1, "")));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndMessageBoxPanel"); }));
  EXPECT_EQ(d.Label("UIRoot/WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "魔王幻影Lv1");
  ASSERT_TRUE(d.ClickIn("WndMessageBoxPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Reach("BattlePanel"));
  ASSERT_TRUE(d.Settle());
  auto& battle = d.Rt().Get<game::BattleCtrl>();
  // At most 30 * 200 = 6000 steps are made, so a playback that never ends fails at the next line
  // instead of hanging the test.
  for (int i = 0; i < 30 * 200 && !battle.Playback().OverlayClickable(); ++i) d.Step();
  ASSERT_TRUE(battle.Playback().OverlayClickable());
  // Read before the click, which leaves the battle screen.
  const bool won = d.Rt().Get<game::BattlePanel>().BattleResult() == game::BATTLEWIN;
  ASSERT_TRUE(d.Host().Click(d.FindIn("BattlePanel", "Pnl_BattleOver")));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  d.Settle();
  if (won && d.Exists("UIRoot/WndGetRewardPanel")) {
    ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  }
  d.Settle();
  // A win uses up the one phantom and raises its level from 1 to 2, and with none left the card
  // lies face down. A loss leaves count, level and card as they were.
  EXPECT_EQ(Field(TowerInfo::fiendNum), won ? 0 : 1);
  EXPECT_EQ(Field(TowerInfo::fiendLv), won ? 2 : 1);
  EXPECT_EQ(d.Active(Card(1, "Sp_CardBack")), won);
  const std::string record = Record();
  // Reopening compares the client's copy after the fight with the record it is then given, for a
  // win as for a loss.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  EXPECT_EQ(Record(), record);
}

}  // namespace
