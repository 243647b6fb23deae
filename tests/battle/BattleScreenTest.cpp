// The battle screen against the local server: a stage fight opened through
// the boss tips window plays back to its overlay and returns; a recorded
// fight's last values and result; the skip rule; the exit road per opener;
// models in their slots and the effect limit.
#include <gtest/gtest.h>

#include <map>

#include "Controller/BattleCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameManager.h"
#include "Logic/FightPlayback.h"
#include "Logic/SceneUIManager.h"
#include "View/BattleModels.h"
#include "View/BattlePanel.h"
#include "View/HitOutcome.h"
#include "server/BattleHandlers.h"
#include "server/SectionHandlers.h"
#include "tests/battle/BattleFixture.h"
#include "tests/driver/StandInScreen.h"

namespace {

namespace K = game::BattleStateType;
using Opener = driver::StandInScreen<"Sample">;

// The constructor starts the game against a seeded server and lets it settle, so each test begins
// before any login and has to enter a role itself.
class BattleScreen : public battle_test::BattleTest {
 protected:
  BattleScreen() : BattleTest(battle_test::SeededServer()) {
    // This is a pointer into the server's own state, so it is usable only as long as the driver's
    // server lives.
    sections = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test body runs on
  // and may report follow-up failures.
  void EnterAsNewRole() {
    ASSERT_TRUE(d.RegisterAndEnterNewRole("watcher01", "secret99", "观战魔王"));
    // The first lessons lie over a new player's hub.
    ASSERT_TRUE(d.PlayFirstLessonsToHub());
    d.Rt().Get<game::PublicCtrl>().Close();
  }
  // A stand-in base screen that answers to an opener's panel name.
  void OpenAs(const std::string& panelName) {
    d.Host().Dispatch([&] { d.Rt().Get<Opener>().Awake(); });
    d.Settle();
    // The rename has to come after the settle, because the panel object must exist before it can
    // take the opener's name. The exit road is chosen by that name.
    d.Host().scene.SetName(d.Rt().Get<driver::StandInPanel<"Sample">>().Object(), panelName);
  }
  // The reply is queued before the battle opens, so it is waiting when the request for that server
  // function arrives. Opening the panel and setting its kind and arena index happen in one
  // dispatched step. The helper returns once playback has started, not when it is over.
  void Fight(int kind, const std::string& reply, const std::string& function, int64_t arenaIndex = 0) {
    d.Server().QueueReply(function, server::QueuedReply::Raw(reply));
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
      Panel().SetBattleState(kind);
      Panel().SetArenaBattleIndex(arenaIndex);
    });
    ASSERT_TRUE(d.RunUntil([&] { return Ctrl().Playback().Started(); }));
  }
  game::BattleCtrl& Ctrl() { return d.Rt().Get<game::BattleCtrl>(); }
  game::BattlePanel& Panel() { return d.Rt().Get<game::BattlePanel>(); }
  // Gives a null reference until the overlay exists, which callers use to wait for it.
  host::ObjRef Overlay() { return d.FindIn("BattlePanel", "Pnl_BattleOver"); }
  // Plays until the overlay takes clicks (the test clock, 30 frames a second).
  void PlayToEnd() {
    // The bound is 30 * 120 = 3600 steps, two minutes of game time. A playback that never ends
    // then fails at the check below and does not hang the test run.
    for (int i = 0; i < 30 * 120 && !Ctrl().Playback().OverlayClickable(); ++i) d.Step();
    ASSERT_TRUE(Ctrl().Playback().OverlayClickable());
  }
  // The player's side is Go_Left and the enemy's is Go_Right; the path is taken from that side's
  // own panel.
  std::string Side(const char* side, const char* path) {
    return d.Label(std::string("UIRoot/BattlePanel/Anchor_Center/Panel/") + side + "/Panel/" + path);
  }

  server::SectionStates* sections = nullptr;
};

TEST_F(BattleScreen, AStageFightFromTheBossTipsWindowPlaysToItsOverlayAndReturnsToItsOpener) {
  EnterAsNewRole();
  OpenAs("SamplePanel");
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndBattleTips); });
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Ture"));
  ASSERT_TRUE(d.RunUntil([&] { return Ctrl().Playback().Started(); }));
  EXPECT_EQ(d.Top(), "BattlePanel");
  // The black backdrop must be gone by the time playback starts, or it would cover the fight.
  EXPECT_FALSE(d.Exists("UIRoot/BattlePanel/Anchor_Center/Panel/Sp_BlackBg"));
  EXPECT_GT(Ctrl().Models().Queues(game::ALLY).size(), 0u);
  EXPECT_GT(Ctrl().Models().Queues(game::ENEMY).size(), 0u);
  PlayToEnd();
  const auto& fight = Panel().Fight();
  ASSERT_FALSE(fight.BattleTab.empty());
  // The server decides this fight, so the expected label is worked out from its last action and
  // not from fixed numbers.
  const auto& last = fight.BattleTab.back();
  const bool allyActs = game::IsAllyAction(last);
  // An action changes the health of the side it strikes, so an ally's action is read on the right.
  // The label stops at zero even when the recorded value is below it.
  EXPECT_EQ(Side(allyActs ? "Go_Right" : "Go_Left", "RoleAttribute/Sp_Hp/Label"),
            host::NumberText(std::max(0.0, last[game::BattleInfo::hp_damage].num())));
  ASSERT_FALSE(Overlay().IsNull());
  ASSERT_TRUE(d.Host().Click(Overlay()));
  d.Settle();
  EXPECT_EQ(d.Top(), "SamplePanel");
  EXPECT_FALSE(d.Exists("UIRoot/BattlePanel"));
  EXPECT_TRUE(d.Logged("BattleCtrl.Close-->>"));
  // Closing has to stop the ticker too, or it would go on running for a panel that is gone.
  EXPECT_FALSE(Ctrl().TickerRunning());
}

// Each override writes its name to the shared call log, so a test can compare which redraws ran
// and in what order. ShowDropItem records only how many rewards it was given.
struct Idle : battle_test::FakeIdle {
  using FakeIdle::FakeIdle;
  void RefreshMonster() override { calls->Add("RefreshMonster"); }
  void RefreshIconChild() override { calls->Add("RefreshIconChild"); }
  void ShowBtnState() override { calls->Add("ShowBtnState"); }
  void LoadMonsterList() override { calls->Add("LoadMonsterList"); }
  void ShowDropItem(const std::vector<game::RewardEntry>& items) override {
    calls->Add("ShowDropItem " + std::to_string(items.size()));
  }
  void ShowArmyNumLimitUp(int limit) override { calls->Add("ShowArmyNumLimitUp " + std::to_string(limit)); }
};

TEST_F(BattleScreen, ARecordedFightEndsWithItsLastValuesTheDeadSideAndTheVictory) {
  EnterAsNewRole();
  Idle idleScreen(&calls);
  // The hooks now point at a local object, so the fixture's own idle fake must be put back before
  // this test returns.
  d.Rt().Get<game::BattleHooks>().SetIdle(&idleScreen);
  OpenAs("GameIdlePanel");
  Fight(K::OneFight, battle_test::RecordedStageFight(), "oneFight");
  auto& scene = d.Host().scene;
  // Four enemies, two of them with one model: that pack loads once.
  EXPECT_EQ(Ctrl().Models().Queues(game::ENEMY).size(), 4u);
  EXPECT_EQ(Ctrl().Models().Queues(game::ALLY).size(), 5u);
  // Slots are named by row and position, so the first ally stands in Queue_1_1.
  EXPECT_EQ(scene.GetName(Ctrl().Models().Queues(game::ALLY)[0]).value_or(""), "Queue_1_1");
  // The negative x scale mirrors enemy models so that they face the player's side.
  EXPECT_EQ(*scene.LocalScale(scene.Child(Ctrl().Models().Models(game::ENEMY)[0], 1)), (host::Vec3{-60, 60, 1}));
  // The row grids only serve to lay out the slots; none of the four may be left once the fight is
  // running.
  for (int row = 1; row <= 4; ++row)
    EXPECT_FALSE(d.Exists("UIRoot/BattlePanel/Anchor_Center/Panel/BattleStage/LeftQueue/GridTeam_" +
                          std::to_string(row)));
  PlayToEnd();
  EXPECT_EQ(Side("Go_Left", "RoleAttribute/Sp_Hp/Label"), "4799");
  EXPECT_EQ(Side("Go_Right", "RoleAttribute/Sp_Hp/Label"), "0");
  // The health bar must be empty along with the label, as the two are separate widgets.
  EXPECT_EQ(scene.Get<host::Sprite>(Panel().Sp_Enemy_Hp)->fillAmount, 0);
  // With two actions to a round, the seventh action falls in round 4.
  EXPECT_EQ(d.Label("UIRoot/BattlePanel/Anchor_Top/Panel/Sp_Round/Label"), "4");
  EXPECT_TRUE(d.Active("UIRoot/BattlePanel/Anchor_Center/Panel/Pnl_BattleOver/BattleVictory"));
  EXPECT_FALSE(d.Active("UIRoot/BattlePanel/Anchor_Center/Panel/Pnl_BattleOver/BattleFailure"));
  EXPECT_EQ(d.Label("UIRoot/BattlePanel/Anchor_Center/Panel/Pnl_BattleOver/lbl_ClickExit"), "点击屏幕退出");
  EXPECT_LE(Ctrl().Models().LiveEffects().size(), game::BattleModels::MaxLiveEffects);
  // Back to the idle screen with its redraws, and the win's rewards shown there.
  ASSERT_TRUE(d.Host().Click(Overlay()));
  d.Settle();
  EXPECT_EQ(d.Top(), "GameIdlePanel");
  // The size is asserted first because the next check takes the first four entries. Later entries,
  // such as the rewards shown, are left open.
  ASSERT_GE(calls.log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.log.begin(), calls.log.begin() + 4),
            (std::vector<std::string>{"RefreshMonster", "RefreshIconChild", "ShowBtnState", "LoadMonsterList"}));
  // The fixture's fake goes back before the local one is destroyed.
  d.Rt().Get<game::BattleHooks>().SetIdle(&idle);
}

TEST_F(BattleScreen, OnlyAMonthCardHolderSkipsBeforeTheFifthActionAndTheOverlayWaitsASecond) {
  EnterAsNewRole();
  struct Case {
    bool vip;
    int pressAtAction;
    bool skips;
  };
  // Four actions make two rounds, so a player without the card is refused at action 4 and let
  // through at action 5. A card holder may skip from the first action.
  for (const Case c : {Case{true, 1, true}, Case{false, 1, false}, Case{false, 4, false}, Case{false, 5, true}}) {
    SCOPED_TRACE(std::to_string(c.vip) + " at " + std::to_string(c.pressAtAction));
    (*d.Rt().Data().UserData())[game::UserGameData::IsVip] = game::Value(c.vip ? 1 : 0);
    OpenAs("SamplePanel");
    Fight(K::OneFight, battle_test::RecordedStageFight(), "oneFight");
    while (Ctrl().Playback().BattleIndex() < c.pressAtAction) d.Step();
    d.Host().log.Clear();
    ASSERT_TRUE(d.Host().Click(Ctrl().BreakButton()));
    // The recorded fight has seven actions, so an index of 7 right after the click means the rest
    // was jumped over. The comparison works both ways: a refused press must not reach 7.
    EXPECT_EQ(Ctrl().Playback().BattleIndex() == 7, c.skips);
    // The tip says that players without a month card can skip only after two rounds. It must show
    // exactly when the skip was refused.
    EXPECT_EQ(d.Tip().find("非月卡用户2回合后才能跳过战斗") != std::string::npos, !c.skips) << d.Tip();
    if (c.skips) {
      // Waits up to 150 steps, five seconds of game time, for the overlay to appear after a skip.
      for (int i = 0; i < 30 * 5 && Overlay().IsNull(); ++i) d.Step();
      ASSERT_FALSE(Overlay().IsNull());
      // The overlay takes no click during its first second.
      d.Host().Click(Overlay());
      d.Settle();
      // The early click was swallowed, so the battle panel is still on top.
      EXPECT_EQ(d.Top(), "BattlePanel");
    }
    // After a refused skip this plays the remaining actions; after an accepted one it only waits
    // until the overlay takes clicks.
    PlayToEnd();
    ASSERT_TRUE(d.Host().Click(Overlay()));
    d.Settle();
    EXPECT_EQ(d.Top(), "SamplePanel");
  }
}

TEST_F(BattleScreen, ATowerBossWonBelowTheTopFloorMovesTheClimbAndAsksForTheNextFloor) {
  EnterAsNewRole();
  // The setters only log and leave the stored floors alone, so maxFloor is still 3 when the log is
  // checked.
  struct Tower : battle_test::FakeTower {
    std::vector<std::string>* log;
    void SetAchieveFloor(int64_t v) override { log->push_back("achieve " + std::to_string(v)); }
    void SetProgress(int64_t v) override { log->push_back("progress " + std::to_string(v)); }
    void SetMaxFloor(int64_t v) override { log->push_back("max " + std::to_string(v)); }
    void OpenNewFloor() override { log->push_back("OpenNewFloor"); }
    void ShowFloorDropItem(const std::vector<game::RewardEntry>&) override { log->push_back("ShowFloorDropItem"); }
  };
  std::vector<std::string> log;
  Tower t;
  // Must be set before the hooks can reach this object, since every override writes through the
  // pointer.
  t.log = &log;
  t.maxFloor = 3;
  t.achieveFloor = 3;
  d.Rt().Get<game::BattleHooks>().SetTower(&t);
  OpenAs("TowerMainPanel");
  // The chosen floor equals the highest one reached, so the win is a first clear.
  d.Host().Dispatch([&] { Panel().SetCurSelFloor(3); });
  Fight(K::TowerBossFight, battle_test::FightReply("32", 0), "TowerBossFight");
  PlayToEnd();
  ASSERT_TRUE(d.Host().Click(Overlay()));
  d.Settle();
  // The fixture's tower goes back before the local one leaves scope.
  d.Rt().Get<game::BattleHooks>().SetTower(&tower);
  EXPECT_EQ(d.Top(), "TowerMainPanel");
  // The first three entries are fixed in content and order: 3 + 1 = 4 as the achieved floor,
  // progress back to 0, then 4 as the highest floor. At least one more call has to follow, but its
  // name is not compared here.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"achieve 4", "progress 0", "max 4"}));
}

TEST_F(BattleScreen, ATowerBossWonOnTheTopFloorRewardsOnceAndOpensNothing) {
  EnterAsNewRole();
  struct Tower : battle_test::FakeTower {
    std::vector<std::string>* log;
    // Unlike the tower in the previous test, this one stores the new value, because the second win
    // has to see what the first one changed.
    void SetMaxFloor(int64_t v) override {
      log->push_back("max " + std::to_string(v));
      maxFloor = v;
    }
    void SetAchieveFloor(int64_t v) override { log->push_back("achieve " + std::to_string(v)); }
    void OpenNewFloor() override { log->push_back("OpenNewFloor"); }
    void ShowFloorDropItem(const std::vector<game::RewardEntry>&) override { log->push_back("ShowFloorDropItem"); }
  };
  std::vector<std::string> log;
  Tower t;
  t.log = &log;
  // Floor 25 is the top of the tower, so there is no floor 26 to open.
  t.maxFloor = 25;
  t.achieveFloor = 25;
  d.Rt().Get<game::BattleHooks>().SetTower(&t);
  OpenAs("TowerMainPanel");
  d.Host().Dispatch([&] { Panel().SetCurSelFloor(25); });
  const double diamonds0 = (*d.Rt().Data().UserData())[game::UserGameData::Diamond].num();
  // The second round repeats the same fight on the same floor. Its opener is already on top again,
  // so it need not be opened anew.
  for (int win = 0; win < 2; ++win) {
    Fight(K::TowerBossFight, battle_test::FightReply("32", 0), "TowerBossFight");
    PlayToEnd();
    ASSERT_TRUE(d.Host().Click(Overlay()));
    d.Settle();
    EXPECT_EQ(d.Top(), "TowerMainPanel");
  }
  d.Rt().Get<game::BattleHooks>().SetTower(&tower);
  // The first win moves the highest floor past the top, so the second grants nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"max 26", "max 26"}));
  const double diamonds = (*d.Rt().Data().UserData())[game::UserGameData::Diamond].num();
  game::BattleSettings top;
  top.kind = K::TowerBossFight;
  top.floor = 25;
  // The expected gain is taken from the same tables the game uses, so a changed reward row does
  // not break this test.
  const auto reward = game::BuildRewardList(d.Rt().Excel(), top, game::Value(0));
  ASSERT_FALSE(reward.empty());
  double once = 0;
  for (const auto& e : reward)
    if (e.id == "300") once += game::ReadNumber(e.num);
  // Two wins must add exactly one reward. The entries with id 300 are the ones that go to the
  // diamond balance.
  EXPECT_EQ(diamonds - diamonds0, once);
}

TEST_F(BattleScreen, ALostFightFansOutFourHintsAndTheArenaExitRedrawsTheArena) {
  EnterAsNewRole();
  OpenAs("ArenaPvpPanel");
  Fight(K::ArenaPvpFight, battle_test::FightReply("50", 1), "PVPwar", 1);
  PlayToEnd();
  auto& scene = d.Host().scene;
  const std::string over = "UIRoot/BattlePanel/Anchor_Center/Panel/Pnl_BattleOver/";
  EXPECT_FALSE(d.Active(over + "BattleVictory"));
  const host::ObjRef grid = d.Find(over + "BattleFailure/Grid_Failure");
  // Asserted because the loop below reads four children by index.
  ASSERT_EQ(scene.ChildCount(grid), 4);
  for (int i = 1; i <= 4; ++i) {
    const host::ObjRef hint = scene.Child(grid, i - 1);
    EXPECT_EQ(scene.GetName(hint).value_or(""), "Sp_ChildFailure_" + std::to_string(i));
    // Hints are stacked downward by one cell each: the first is at 0 and the fourth at minus three
    // cell heights.
    EXPECT_EQ(scene.LocalPosition(hint)->y, -(i - 1) * scene.Get<host::Grid>(grid)->cellHeight);
  }
  // Drops what the fight itself logged, so the comparison below covers only the redraws made on
  // leaving.
  calls.log.clear();
  ASSERT_TRUE(d.Host().Click(Overlay()));
  d.Settle();
  EXPECT_EQ(d.Top(), "ArenaPvpPanel");
  EXPECT_EQ(calls.log, (std::vector<std::string>{"RefreshArenaPlayer", "RefreshDekaronTimes", "RefreshWinTimes"}));
}

TEST(BattleModelsUnit, EffectSoundsByName) {
  // The rows at 307 and 308 pin the boundary between the rising and the falling buff sound. Other
  // effects take their sound from the number alone, so a suffix such as "_b" makes no difference.
  // Names without a number give no sound.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"tx_304", "BuffUp"}, {"tx_307", "BuffUp"}, {"tx_308", "BuffDown"}, {"tx_311", "BuffDown"},
      {"tx_001", "Ss_001"}, {"tx_102", "Ss_102"}, {"tx_102_b", "Ss_102"}, {"plain", ""}, {"tx_", ""},
  };
  for (const auto& [name, sound] : rows) EXPECT_EQ(game::BattleModels::EffectSound(name), sound) << name;
  EXPECT_EQ(game::BattleModels::StripClone("SP_12001(Clone)"), "SP_12001");
}

}  // namespace

namespace {

TEST(BattleModelsHost, TheEleventhEffectDestroysTheFirstAndMissingAnimationsAreLogged) {
  driver::Driver d(driver::DriverOptions::Offline());
  auto& h = d.Host();
  auto& scene = h.scene;
  // The packs are chosen for their gaps: M1 has no idle animation and tx_900 has no animation at
  // all, while tx_102 and M2 have the one they need.
  ASSERT_TRUE(h.assets.LoadManifestText(
      R"({"packs":[{"name":"tx_102","models":[{"name":"tx_102","animations":["play"]}]},)"
      R"({"name":"tx_900","models":[{"name":"tx_900","animations":[]}]},)"
      R"({"name":"M1","models":[{"name":"M1","animations":["attack"]}]},)"
      R"({"name":"M2","models":[{"name":"M2","animations":["idle"]}]}]})",
      "test"));
  const host::ObjRef stage = scene.Create("BattleStage");
  const host::ObjRef left = scene.Create("LeftQueue", stage), right = scene.Create("RightQueue", stage);
  for (host::ObjRef q : {left, right})
    for (int row = 1; row <= 4; ++row) scene.Add<host::Grid>(scene.Create("GridTeam_" + std::to_string(row), q));
  // The row is moved off the origin so that a slot's local and world positions differ. Otherwise
  // the later position check would pass even if the offset were lost.
  scene.SetLocalPosition(scene.FindChild(left, "GridTeam_2"), {-120, 30, 0});
  const host::ObjRef queue = scene.CreateDetached("Queue");
  // The shadow is the first child of MonsterChild, which is why the model is looked up at index 1
  // below.
  scene.Add<host::Sprite>(scene.Create("Sp_Shadow", scene.Create("MonsterChild", queue)));
  game::BattleModels m(d.Rt());
  m.Bind(left, right, queue);

  auto m1 = h.assets.LoadAsset(*h.assets.LoadPack("M1"), "M1");
  auto m2 = h.assets.LoadAsset(*h.assets.LoadPack("M2"), "M2");
  ASSERT_TRUE(m1 && m2);
  // A missing idle animation is only logged; the monster is still placed and the call still
  // returns true.
  EXPECT_TRUE(m.CreateOneMonster(*m1, game::ALLY, 1, 1, 1, false));
  EXPECT_TRUE(d.Logged("M1-->>没有idle动作，请美术修改!"));
  EXPECT_TRUE(m.CreateOneMonster(*m2, game::ALLY, 2, 1, 2, false));
  const host::ObjRef model = scene.Child(scene.FindChild(m.Queues(game::ALLY)[1], "MonsterChild"), 1);
  ASSERT_NE(scene.Get<host::SkeletalAnimation>(model), nullptr);
  EXPECT_EQ(scene.Get<host::SkeletalAnimation>(model)->Current()->name, "idle");
  EXPECT_EQ(scene.Get<host::RenderOrder>(model)->queue, 2);
  // On the player's side x stays positive, so the model is not mirrored.
  EXPECT_EQ(*scene.LocalScale(model), (host::Vec3{60, 60, 1}));
  EXPECT_FALSE(m.CreateOneMonster(*m2, game::ALLY, 5, 1, 3, false));  // no such row: left out

  // Dissolving the rows keeps every slot where it stood on screen.
  const host::Vec3 before = *scene.WorldPosition(m.Queues(game::ALLY)[1]);
  m.DelGrid();
  EXPECT_EQ(scene.Parent(m.Queues(game::ALLY)[1]), left);
  EXPECT_EQ(*scene.WorldPosition(m.Queues(game::ALLY)[1]), before);
  // The four row objects are gone from the queue and just the two placed slots remain.
  EXPECT_EQ(scene.ChildCount(left), 2);
  m.HideOrShowShadow(false);
  // Hiding the shadow switches its sprite off and leaves the object in place, so it can be shown
  // again.
  EXPECT_FALSE(scene.Get<host::Sprite>(scene.FindChild(m.Queues(game::ALLY)[0], "MonsterChild/Sp_Shadow"))->enabled);

  const host::ObjRef anchor = scene.Create("LeftSkillEffect", stage);
  std::vector<host::ObjRef> played;
  // Eleven effects are one more than the limit of ten, so the last one has to push out the oldest.
  for (int i = 0; i < 11; ++i) {
    auto fx = m.CreateBattleEffect("tx_102");
    ASSERT_TRUE(fx);
    m.PlayBattleEffect(*fx, anchor, "tx_102");
    played.push_back(m.LiveEffects().back());
  }
  // All eleven plays share one pack, which was loaded the first time and then kept.
  EXPECT_EQ(m.EffectPackLoads(), 1);
  EXPECT_EQ(m.LiveEffects().size(), game::BattleModels::MaxLiveEffects);
  EXPECT_FALSE(scene.IsAlive(played[0]));
  EXPECT_TRUE(scene.IsAlive(played[1]));
  EXPECT_EQ(scene.ChildCount(anchor), 10);
  EXPECT_EQ(*scene.LocalScale(played[1]), (host::Vec3{-60, 60, 1}));  // mirrored on the player's side

  EXPECT_FALSE(m.CreateBattleEffect("null"));
  EXPECT_FALSE(m.CreateBattleEffect("tx_nope"));
  EXPECT_FALSE(m.CreateBattleEffect("tx_nope"));  // not cached: tried again
  // One load for tx_102 and two failed tries for tx_nope make 3, so "null" was turned away without
  // asking for a pack.
  EXPECT_EQ(m.EffectPackLoads(), 3);
  // An effect without a "play" animation is reported in the log and does not stop the caller.
  m.PlayBattleEffect(*m.CreateBattleEffect("tx_900"), anchor, "tx_900");
  EXPECT_TRUE(d.Logged("tx_900-->>没有play动作，请美术修改特效!"));
  m.UnLoadEffectBundle();
  EXPECT_EQ(m.CachedEffects(), 0u);
  // The fifth index is chosen because the limit has not reached it: eleven effects plus tx_900
  // push out only the two oldest. Its end is therefore due to the unloading.
  EXPECT_FALSE(scene.IsAlive(played[5]));  // effects go with their packs
}

}  // namespace

namespace {

// Fills every enemy slot and compares the tween that each slot and each model receives, without
// playing any fight.
TEST(HitOutcomeHost, AScatterAgainstAFullSideOfTwentyMovesEachRowByItsOwnStep) {
  driver::Driver d(driver::DriverOptions::Offline());
  auto& h = d.Host();
  auto& scene = h.scene;
  ASSERT_TRUE(h.assets.LoadManifestText(R"({"packs":[{"name":"M2","models":[{"name":"M2","animations":["idle"]}]}]})",
                                        "test"));
  auto& panel = d.Rt().Get<game::BattlePanel>();
  const host::ObjRef stage = scene.Create("BattleStage");
  // The queues are set by hand because no battle screen is opened here; the models and the outcome
  // must both work on the same objects.
  panel.LeftQueue = scene.Create("LeftQueue", stage);
  panel.RightQueue = scene.Create("RightQueue", stage);
  // Only the right side needs rows, as no ally is placed.
  for (int row = 1; row <= 4; ++row) scene.Add<host::Grid>(scene.Create("GridTeam_" + std::to_string(row), panel.RightQueue));
  const host::ObjRef queue = scene.CreateDetached("Queue");
  scene.Create("MonsterChild", queue);
  game::BattleModels models(d.Rt());
  models.Bind(panel.LeftQueue, panel.RightQueue, queue);
  auto asset = h.assets.LoadAsset(*h.assets.LoadPack("M2"), "M2");
  ASSERT_TRUE(asset);
  int n = 1;
  const auto& rows = game::GetTeamTab();
  // Rows and positions are counted from one in the call but from zero in the table, hence the + 1
  // on both.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t p = 0; p < rows[r].size(); ++p)
      ASSERT_TRUE(models.CreateOneMonster(*asset, game::ENEMY, static_cast<int>(r) + 1, static_cast<int>(p) + 1, n++, false));
  // The running number starts at 1, so 21 means that all twenty slots were filled.
  ASSERT_EQ(n, 21);
  // The rows are dissolved before the reaction, yet RowOf must still know which row each slot came
  // from.
  models.DelGrid();
  game::HitOutcome outcome(d.Rt(), panel, models);
  outcome.React(game::Reaction::Scatter, game::ENEMY, 1, false);

  std::map<int, std::vector<double>> dyByRow;
  for (int k = 1; k <= 20; ++k) {
    const host::ObjRef slot = models.Queues(game::ENEMY)[static_cast<size_t>(k - 1)];
    const int row = models.RowOf(game::ENEMY, k);
    // A slot without a tween counts as a move of 0, so the group for row 1 can be compared like
    // the others.
    const host::Tween* t = scene.GetTween(slot, host::TweenKind::Position);
    dyByRow[row].push_back(t ? t->to.y - t->from.y : 0);
    const host::Tween* hold = scene.GetTween(models.Models(game::ENEMY)[static_cast<size_t>(k - 1)], host::TweenKind::Position);
    ASSERT_NE(hold, nullptr);
    // The models are also shifted sideways by 15: to the left in rows 1 and 2, to the right in
    // rows 3 and 4.
    EXPECT_EQ(hold->to.x, row <= 2 ? -15 : 15) << k;
  }
  EXPECT_EQ(dyByRow[1], (std::vector<double>{0}));
  // The step shrinks by 2 with each row further back: 16, 14, 12. Within a row the first half
  // moves one way and the rest the other. With five slots the middle one goes with the first
  // group, giving three against two.
  EXPECT_EQ(dyByRow[2], (std::vector<double>{16, 16, 16, -16, -16}));
  EXPECT_EQ(dyByRow[3], (std::vector<double>{14, 14, 14, -14, -14, -14}));
  EXPECT_EQ(dyByRow[4], (std::vector<double>{12, 12, 12, 12, -12, -12, -12, -12}));
  // The lone slot in row 1 gets no position tween at all, which the 0 in its group could not tell
  // apart from a tween that goes nowhere.
  EXPECT_EQ(scene.GetTween(models.Queues(game::ENEMY)[0], host::TweenKind::Position), nullptr);
}

}  // namespace
