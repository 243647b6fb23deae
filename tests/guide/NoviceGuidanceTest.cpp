// The guide's state machine: resumption by progress, the screen-change
// test, the progress marker's counter and a clean start on every entry.
#include <gtest/gtest.h>

#include "Controller/GuideCtrl.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "View/GuidePanel.h"
#include "tests/driver/Driver.h"
#include "tests/guide/GuideFixture.h"

namespace {

using game::NoviceGuidance;
using guidetest::SetPlayer;

struct ResumeCase {
  int64_t phase, frontier;
  int64_t group, firstStep;
};

TEST(NoviceGuidance, ResumesAtTheLessonTheFrontierLeavesOpen) {
  const ResumeCase cases[] = {
      {0, 111, 100, 1},      // a new player starts at the first lesson
      {0, 212, 900, 83},     // 300, 500, 700 are behind the frontier: 800, which resumes as 900
      {600, 114, 700, 61},   // nothing skipped; 600 is never resumed
      {1200, 313, 1300, 129},  // 1300's stage is the frontier itself: not behind it
      {0, 811, 2100, -1},    // every stage lesson behind: finished, no step
  };
  for (const auto& c : cases) {
    driver::Driver d;
    SetPlayer(d.Rt(), c.phase, c.frontier, 111);
    auto& g = d.Rt().Get<NoviceGuidance>();
    g.InitGuide();
    EXPECT_EQ(g.GetCurGuide(), c.group) << c.phase << "/" << c.frontier;
    EXPECT_EQ(g.GetSendGuide(), c.group) << c.phase << "/" << c.frontier;
    EXPECT_EQ(g.GetCurID(), c.firstStep) << c.phase << "/" << c.frontier;
  }
}

TEST(NoviceGuidance, LessonsReportedAsAnalyticsTasks) {
  driver::Driver d;
  SetPlayer(d.Rt(), 0, 111, 111);
  auto& g = d.Rt().Get<NoviceGuidance>();
  g.InitGuide();
  g.NextCurGuide();
  const auto& ev = d.Host().analytics.Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].op, "StartTask");
  EXPECT_EQ(ev[0].args, (std::vector<std::string>{"新手引导协议", "1"}));
  EXPECT_EQ(ev[1].op, "EndTask");
  EXPECT_EQ(ev[1].args[0], "新手引导协议");
  EXPECT_EQ(ev[2].args, (std::vector<std::string>{"挂机战斗", "1"}));
  EXPECT_EQ(g.GetCurID(), 11);
  // After the last lesson there is no task to start.
  for (int i = 0; i < 19; ++i) g.NextCurGuide();
  EXPECT_EQ(g.GetCurGuide(), 2100);
  EXPECT_EQ(g.GetCurID(), -1);
  EXPECT_EQ(d.Host().analytics.Events().back().op, "EndTask");
}

TEST(NoviceGuidance, ProgressMarkerGoesOutOncePerLesson) {
  driver::Driver d;
  SetPlayer(d.Rt(), 400, 111, 111);
  auto& g = d.Rt().Get<NoviceGuidance>();
  g.InitGuide();
  ASSERT_EQ(g.GetSendGuide(), 400);
  EXPECT_EQ(g.GuideMarker("CharLevelUp"), "&guide=500");
  EXPECT_EQ(g.GuideMarker("Formation"), "");
  g.NextSendGuide();
  EXPECT_EQ(g.GetSendGuide(), 500);
  EXPECT_EQ(g.GuideMarker("CharLevelUp"), "");  // a second level-up carries nothing
  EXPECT_EQ(g.GuideMarker("SetLP"), "&guide=600");
  // No marker while an exit guide runs, and none for a group without a row.
  g.SetIsNoviceGuidance(false);
  EXPECT_FALSE(g.IsGuideRequest("SetLP"));
  g.SetIsNoviceGuidance(true);
  for (int i = 0; i < 16; ++i) g.NextSendGuide();
  EXPECT_EQ(g.GetSendGuide(), 2100);
  EXPECT_EQ(g.GuideMarker("SetLP"), "");
}

TEST(NoviceGuidance, EveryEntryStartsCleanEvenAfterAnExitGuide) {
  driver::Driver d;
  SetPlayer(d.Rt(), 0, 111, 111);
  auto& g = d.Rt().Get<NoviceGuidance>();
  g.InitGuide();
  g.ExitGuide(game::GuideGroups::StrengthenGuide_3);
  ASSERT_FALSE(g.GetIsNoviceGuidance());
  ASSERT_EQ(g.GetCurExitGuide(), 10000);
  EXPECT_EQ(g.GetCurID(), 269);
  EXPECT_TRUE(g.ConditionManager(300));  // no conditions while it runs

  // Signing out in the middle of it and entering again (another account, say).
  SetPlayer(d.Rt(), 300, 111, 112);
  g.InitGuide();
  EXPECT_TRUE(g.GetIsNoviceGuidance());
  EXPECT_EQ(g.GetCurExitGuide(), 0);
  EXPECT_EQ(g.GetCurGuide(), 300);
  EXPECT_EQ(g.GetCurID(), 19);
  EXPECT_FALSE(g.ConditionManager(300));  // conditions apply again
  EXPECT_EQ(g.GuideMarker("ChangeTimer"), "&guide=400");
}

// ---- the screen-change test ----

struct ShowCase {
  const char* name;
  int64_t phase, frontier, idleWar;
  int extraSteps;            // NextID calls after the resume
  const char* base;          // the base screen registered
  const char* window;        // a window attached over it, or ""
  const char* blocker;       // an object that must keep the guide away, or ""
  bool opens;
  int64_t step;
};

class GuideShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(GuideShows, OnlyWhereAndWhenTheStepBelongs) {
  const ShowCase& c = GetParam();
  driver::Driver d;
  auto& h = d.Host();
  SetPlayer(d.Rt(), c.phase, c.frontier, c.idleWar);
  auto& g = d.Rt().Get<NoviceGuidance>();
  g.InitGuide();
  for (int i = 0; i < c.extraSteps; ++i) g.NextID();
  if (*c.blocker) guidetest::Make(h, c.blocker);
  auto& stack = d.Rt().Get<game::SceneUIManager>();
  h.Dispatch([&] { stack.AddPanel(guidetest::Make(h, c.base), game::SceneUIManager::kClear); });
  if (*c.window) h.Dispatch([&] { stack.AddWndPanel(guidetest::Make(h, c.window)); });
  EXPECT_EQ(d.Exists("UIRoot/GuidePanel"), c.opens);
  if (c.opens) {
    EXPECT_EQ(d.Rt().Get<game::GuidePanel>().GetCurID(), c.step);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuideShows,
    ::testing::Values(
        ShowCase{"HubBuiltOpensStep1", 0, 111, 111, 0, "MainPanel", "", "", true, 1},
        ShowCase{"OtherScreenShowsNothing", 0, 111, 111, 0, "GameIdlePanel", "", "", false, 0},
        ShowCase{"StageLessonOnItsStage", 300, 111, 111, 0, "GameIdlePanel", "", "", true, 19},
        ShowCase{"StageLessonOnAnotherStage", 300, 111, 112, 0, "GameIdlePanel", "", "", false, 0},
        ShowCase{"MonthCardWindowOpen", 0, 111, 111, 0, "MainPanel", "", "WndMonthCardPanel", false, 0},
        ShowCase{"FirstChargeWindowOpen", 0, 111, 111, 0, "MainPanel", "", "WndFirstChargePanel", false, 0},
        ShowCase{"WindowStepOverIdle", 700, 211, 211, 2, "GameIdlePanel", "WndPackagePanel", "", true, 63},
        ShowCase{"WindowStepOverTower", 700, 211, 211, 2, "TowerMainPanel", "WndPackagePanel", "", false, 0},
        ShowCase{"WindowStepOverActivities", 700, 211, 211, 2, "ActivePanel", "WndPackagePanel", "", false, 0},
        ShowCase{"NoGuideScreen", 0, 111, 111, 0, "LoginPanel", "", "", false, 0},
        ShowCase{"FinishedGuide", 0, 811, 111, 0, "MainPanel", "", "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoviceGuidance, ExitGuideOpensAtOnceOnItsScreenAndOnlyThen) {
  driver::Driver d;
  auto& h = d.Host();
  SetPlayer(d.Rt(), 400, 111, 111);
  auto& g = d.Rt().Get<NoviceGuidance>();
  g.InitGuide();
  auto& stack = d.Rt().Get<game::SceneUIManager>();
  h.Dispatch([&] { stack.AddPanel(guidetest::Make(h, "BattlePanel"), game::SceneUIManager::kClear); });
  h.Dispatch([&] { g.ExitGuide(game::GuideGroups::StrengthenGuide_3); });
  EXPECT_TRUE(g.GetIsNoviceGuidance());  // nothing happens over a no-guide screen
  EXPECT_EQ(g.GetCurExitGuide(), 0);

  h.Dispatch([&] { stack.AddPanel(guidetest::Make(h, "GameIdlePanel"), game::SceneUIManager::kClear); });
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));  // step 27 of group 400 belongs here
  h.Dispatch([&] { g.ExitGuide(game::GuideGroups::StrengthenGuide_3); });
  EXPECT_EQ(guidetest::CountNamed(h, "GuidePanel"), 1);  // the live overlay moves, no second one
  EXPECT_EQ(d.Rt().Get<game::GuidePanel>().GetCurID(), 269);
}

}  // namespace
