// A new player's first road through the idle adventure against the local
// server: the guide leads from the hub to the idle screen and into the first
// boss fight, the fight returns with the stage advanced, and the next entry
// hands out the same progress.
#include <gtest/gtest.h>

#include <functional>

#include "Controller/GuideCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "View/GuidePanel.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"

namespace {

class IdleRoad : public ::testing::Test {
 protected:
  IdleRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  size_t Sent(const std::string& function) {
    size_t n = 0;
    for (auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  std::string WarId() { return (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::WarID].text(); }
  std::string Idle(const std::string& w) { return "UIRoot/GameIdlePanel/" + w; }
  // Plays the guide as a player does until `until` holds or the overlay
  // closes; a lifted button that takes no tap yet (the boss before its time)
  // is tried again a second later.
  bool PlayGuide(const std::function<bool()>& until, int steps = 200) {
    const std::string next = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
    const std::string control = "GuidePanel/Anchor_Center/Panel/Pnl_Control";
    auto& ctrl = d.Rt().Get<game::GuideCtrl>();
    for (int i = 0; i < steps && (d.Exists("GuidePanel") || ctrl.WaitingForButton()) && !until(); ++i) {
      d.Advance(0.5);
      // A button that takes no tap yet (the boss before its time) sends the
      // overlay aside until it does.
      if (!d.Exists("GuidePanel")) continue;
      if (d.Active(next)) {
        d.Click(next);
      } else if (auto lifted = d.Host().scene.Children(d.Find(control)); !lifted.empty()) {
        if (!d.Host().Click(lifted.front())) d.Advance(0.5);
      }
      d.Settle();
    }
    return until() || !d.Exists("GuidePanel");
  }

  driver::Driver d;
};

TEST_F(IdleRoad, TheFirstLessonsLeadFromTheHubIntoTheFirstBossFightAndBack) {
  ASSERT_TRUE(d.RegisterAndEnterNewRole("idleplayer", "secret12", "小明"));
  ASSERT_TRUE(PlayGuide([&] { return d.Top() == "GameIdlePanel"; }));
  d.Settle();
  EXPECT_FALSE(d.Logged("no widget"));
  EXPECT_FALSE(d.Logged("no template"));
  // The idle point the server knows: nothing to tell it.
  d.Advance(1);
  EXPECT_EQ(Sent("ChangeTimer"), 0u);
  EXPECT_EQ(d.Label(Idle("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss/Sp_InfoBg/Lbl_CurLevelId")), "1-1");
  EXPECT_FALSE(d.Host().scene.Get<host::Collider>(d.Find(Idle("Anchor_Right/Panel/Btn_StartBattle")))->enabled);

  // The lessons go on to the boss button, which takes the tap once the 30 s
  // of 1-1 have passed, then to the tips' confirm; their lines about the
  // fight wait for its end.
  ASSERT_TRUE(PlayGuide([&] { return false; }));
  EXPECT_EQ(d.Top(), "BattlePanel");
  EXPECT_FALSE(d.Exists("GuidePanel"));
  EXPECT_EQ(Sent("oneFight"), 1u);
  // Watched to its end (the test clock moves a second at a time), then closed.
  for (int i = 0; i < 300 && !d.Host().Click(d.FindIn("BattlePanel", "Pnl_BattleOver")); ++i) d.Advance(1);
  ASSERT_TRUE(d.Reach("GameIdlePanel"));
  d.Settle();
  // Won: 1-1 is beaten, the next-section button takes the squad to 1-2.
  EXPECT_EQ((*d.Rt().Data().Chapters()->back())[game::ChapterEntry::Easy].text(), "112");
  // The next lesson shows the chapter list; the frontier chapter first asks
  // for the chapter-limit break, which chapter 1 passes at once; then the
  // next-section button takes the squad to 1-2.
  auto& guide = d.Rt().Get<game::NoviceGuidance>();
  ASSERT_TRUE(PlayGuide([&] { return guide.GetCurGuide() == 400; }, 40));
  EXPECT_EQ(Sent("CheckHP"), 1u);
  EXPECT_EQ(d.Top(), "GameIdlePanel");
  d.Advance(5);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(WarId(), "112");
  // The lesson on the squad follows: it points at a squad member, then at
  // the strengthen button.
  ASSERT_TRUE(PlayGuide([&] { return false; }, 120));
  EXPECT_EQ(d.Top(), "GameIdlePanel");
  while (d.Exists("UIRoot/WndGetRewardPanel")) ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(WarId(), "112");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

}  // namespace
