// The guide around boss fights, played through the real idle screen, boss
// tips and battle screen against the local server: a lesson that comes due
// as the tips close waits for the idle screen to be back instead of covering
// the fight, no second battle screen ever stacks over the first, and a lesson
// whose fight fails for want of a connection goes back to its press instead
// of telling the player they won.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Controller/GuideCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "View/GuidePanel.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/guide/GuideFixture.h"

namespace {

const std::string kNext = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
const std::string kText = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Go_DialogBox/Sp_DialogBg/Sp_DialogDesc";
const std::string kControl = "GuidePanel/Anchor_Center/Panel/Pnl_Control";

driver::DriverOptions Options(const char* player) {
  auto o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  o.serverSetup = [player](server::ServerOptions& so) { so.preparedPlayer = player; };
  return o;
}

class GuideAroundFights : public ::testing::Test {
 protected:
  explicit GuideAroundFights(const char* player = "fresh") : d(Options(player)) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  game::NoviceGuidance& Guide() { return d.Rt().Get<game::NoviceGuidance>(); }
  int64_t OverlayStep() { return d.Rt().Get<game::GuidePanel>().GetCurID(); }
  std::string Lifted() {
    auto kids = d.Host().scene.Children(d.Find(kControl));
    return kids.empty() ? "" : d.Host().scene.GetName(kids.front()).value_or("");
  }
  // Steps until the idle screen's boss takes a tap.
  bool BossReady() {
    for (int i = 0; i < 120; ++i) {
      if (d.Host().input.IsClickable(d.FindIn("GameIdlePanel", "Btn_StartBattle"))) return true;
      d.Advance(1);
    }
    return false;
  }
  // Watches the fight on screen to its result and leaves it.
  bool FinishFight() {
    for (int i = 0; i < 300; ++i) {
      won = d.Rt().Get<game::BattlePanel>().BattleResult() == game::BATTLEWIN;
      if (d.Host().Click(d.FindIn("BattlePanel", "Pnl_BattleOver"))) return d.Reach("GameIdlePanel") && d.Settle();
      EXPECT_FALSE(d.Exists("GuidePanel")) << "the guide over the fight at " << i << " s";
      d.Advance(1);
    }
    return false;
  }
  // Plays the guide as a player does (reads lines, presses what it lifts)
  // until the step is the current one.
  bool PlayTo(int64_t step) {
    for (int i = 0; i < 60; ++i) {
      d.Advance(0.4);
      if (Guide().GetCurID() == step) return true;
      if (d.Active(kNext)) d.Click(kNext);
      else if (!Lifted().empty()) d.Click(kControl + "/" + Lifted());
      d.Settle();
    }
    return false;
  }
  // Reads dialog lines until the overlay lifts a button or closes.
  void ReadLines() {
    for (int i = 0; i < 20 && d.Exists("GuidePanel") && Lifted().empty(); ++i) {
      d.Advance(0.4);
      if (d.Active(kNext)) d.Click(kNext);
      d.Settle();
    }
  }

  driver::Driver d;
  bool won = false;  // the last fight's result, read before it is left
};

// ---------------------------------------------------------------- the lesson due as the boss tips close

class StageLessonAtTheBoss : public GuideAroundFights {
 protected:
  StageLessonAtTheBoss() : GuideAroundFights("guide114") {}
};

TEST_F(StageLessonAtTheBoss, WaitsForTheIdleScreenAndNeverStacksASecondFight) {
  ASSERT_TRUE(d.RegisterAndEnterNewRole("boss01", "secret99", "首领魔王"));
  ASSERT_EQ(Guide().GetCurGuide(), 500);
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Adventure") && d.Reach("GameIdlePanel") && d.Settle());
  EXPECT_FALSE(d.Exists("GuidePanel")) << "the lesson waits for 1-5";
  // On to 1-5 on the idle screen: the lesson's stage is farmed now, but no
  // screen has changed, so nothing shows yet.
  ASSERT_TRUE(d.ClickIn("GameIdlePanel", "Btn_NextSection") && d.Settle());
  ASSERT_TRUE(BossReady());
  EXPECT_FALSE(d.Exists("GuidePanel"));

  // The screen stack's hooks, as they come: the tips registered, the tips
  // closed (the idle screen is the base again and the lesson is due there),
  // then the battle built over it.
  std::vector<std::pair<std::string, std::string>> hooks;
  d.Rt().Get<game::SceneUIManager>().SetHookListener([&](std::string_view hook, std::string_view panel) {
    if (hook == "guide") hooks.emplace_back(std::string(hook), std::string(panel));
  });
  ASSERT_TRUE(d.ClickIn("GameIdlePanel", "Btn_StartBattle") && d.Settle());
  ASSERT_TRUE(d.Exists("UIRoot/WndBattleTipsPanel"));
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Ture"));
  d.Settle();
  d.Rt().Get<game::SceneUIManager>().SetHookListener({});
  const std::vector<std::pair<std::string, std::string>> order = {
      {"guide", "WndBattleTipsPanel"}, {"guide", "GameIdlePanel"}, {"guide", "BattlePanel"}};
  EXPECT_EQ(hooks, order);
  EXPECT_EQ(d.Top(), "BattlePanel");
  EXPECT_FALSE(d.Exists("GuidePanel")) << "the lesson's overlay over the fight";
  EXPECT_EQ(Guide().GetCurID(), 41) << "the lesson's first step stays due";

  // Nothing opens a second battle screen while this one is up.
  d.Host().Dispatch([&] {
    d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
    d.Rt().Get<game::BattlePanel>().SetBattleState(game::BattleStateType::OneFight);
  });
  d.Settle();
  EXPECT_EQ(guidetest::CountNamed(d.Host(), "BattlePanel"), 1);
  EXPECT_TRUE(d.Logged("no second one opens"));

  // The fight's result leads back to the idle screen, where the lesson shows.
  ASSERT_TRUE(FinishFight());
  ASSERT_TRUE(d.Exists("GuidePanel"));
  d.Advance(0.4);
  if (won) {
    EXPECT_EQ(OverlayStep(), 41);
    EXPECT_NE(d.Label(kText).find("第一章的最后一关到了"), std::string::npos);
    // Its press on the boss would lead to the fight just won: the lesson
    // goes on past the press and the tips to the lines after the fight, and
    // ends, telling the server, instead of waiting for a boss button that
    // never takes a tap again.
    ReadLines();
    d.Advance(1);
    d.Settle();
    EXPECT_FALSE(d.Rt().Get<game::GuideCtrl>().WaitingForButton());
    EXPECT_GE(Guide().GetCurGuide(), 600);
    EXPECT_TRUE(d.Logged("leads to a boss fight won already"));
    std::string marker;
    for (const auto& r : d.Server().Requests())
      if (r.function == "SetLP") marker = r.Param("guide");
    EXPECT_EQ(marker, "600");
    // The next lesson follows on the idle screen, as after any won fight of
    // the road, once the fight's rewards are taken.
    while (d.Exists("UIRoot/WndGetRewardPanel")) ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
    d.Advance(0.5);
    ASSERT_TRUE(d.Exists("GuidePanel")) << ::testing::PrintToString(d.Stack());
    EXPECT_EQ(Guide().GetCurGuide(), 600);
    ASSERT_TRUE(d.FinishGuideLesson());
  } else {
    EXPECT_EQ(Guide().GetCurExitGuide(), game::GuideGroups::StrengthenGuide_3);
    ASSERT_TRUE(d.FinishGuideLesson());
  }
  while (d.Exists("UIRoot/WndGetRewardPanel")) ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  d.Advance(0.5);
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity") && d.Reach("MainPanel"));
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

// ---------------------------------------------------------------- a lesson's fight that fails

TEST_F(GuideAroundFights, AFailedFightTakesTheLessonBackToItsPress) {
  ASSERT_TRUE(d.RegisterAndEnterNewRole("fail01", "secret99", "断线魔王"));
  // Lesson 100 leads to the idle screen, where lesson 200 goes on to the boss.
  ASSERT_TRUE(PlayTo(12));
  ASSERT_EQ(Guide().GetCurGuide(), 200);
  // Before its time the boss takes no tap, and the overlay waits aside.
  EXPECT_FALSE(d.Exists("GuidePanel"));
  EXPECT_TRUE(d.Rt().Get<game::GuideCtrl>().WaitingForButton());
  ASSERT_TRUE(BossReady());
  for (int i = 0; i < 10 && Lifted().empty(); ++i) d.Advance(0.5);
  ASSERT_EQ(Lifted(), "Btn_StartBattle");
  ASSERT_EQ(Guide().GetSendGuide(), 200);

  // The connection is lost just before the fight.
  d.FailingTransport(true);
  ASSERT_TRUE(d.Click(kControl + "/Btn_StartBattle"));
  d.Settle();
  d.Advance(0.5);
  ASSERT_EQ(Lifted(), "Btn_Ture");
  ASSERT_TRUE(d.Click(kControl + "/Btn_Ture"));
  d.Step(3);
  d.Settle();
  EXPECT_EQ(d.Tip(), game::StrDefin::STR_SYSTEM_TTRY_AGAIN_LATER);
  EXPECT_EQ(d.Top(), "GameIdlePanel") << "the fight that never came closes";
  // Back at the press that starts the fight, not on to "you won".
  d.Advance(0.5);
  EXPECT_EQ(Guide().GetCurID(), 12);
  EXPECT_EQ(OverlayStep(), 12);
  EXPECT_EQ(Lifted(), "Btn_StartBattle");
  EXPECT_FALSE(d.Active(kNext));
  // The lesson's progress did not reach the server: the next fight carries it.
  EXPECT_EQ(Guide().GetSendGuide(), 200);

  // With the connection back the player does it again, and the lesson goes on.
  d.FailingTransport(false);
  d.Server().ClearRequests();
  ASSERT_TRUE(d.Click(kControl + "/Btn_StartBattle"));
  d.Settle();
  d.Advance(0.5);
  ASSERT_TRUE(d.Click(kControl + "/Btn_Ture"));
  d.Settle();
  EXPECT_EQ(d.Top(), "BattlePanel");
  std::string marker;
  for (const auto& r : d.Server().Requests())
    if (r.function == "oneFight") marker = r.Param("guide");
  EXPECT_EQ(marker, "300");
  ASSERT_TRUE(FinishFight());
  ASSERT_TRUE(d.Exists("GuidePanel"));
  d.Advance(0.4);
  EXPECT_EQ(OverlayStep(), 14) << "the fight's lines wait for its end";
  ReadLines();
  EXPECT_GE(Guide().GetCurGuide(), 300);
}

}  // namespace
