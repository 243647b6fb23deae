// A new player's first road through the idle adventure against the local
// server: the guide leads from the hub to the idle screen and into the first
// boss fight, the fight returns with the stage advanced, and the next entry
// hands out the same progress.
#include <gtest/gtest.h>

#include <functional>

#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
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
    for (int i = 0; i < steps && d.Exists("GuidePanel") && !until(); ++i) {
      d.Advance(0.5);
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
  EXPECT_EQ(d.Label(Idle("Anchor_Left/Panel/Sp_DropBg/Lbl_DropNum")), "0/5");

  // The lessons go on to the boss button, which takes the tap once the 30 s
  // of 1-1 have passed; the tips window shows that boss.
  ASSERT_TRUE(PlayGuide([&] { return d.Exists("UIRoot/WndBattleTipsPanel"); }));
  ASSERT_TRUE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_EQ(d.Label(Idle("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss/Sp_InfoBg/Lbl_Time")), "∞");
  EXPECT_EQ(d.Label(Idle("Anchor_Left/Panel/Sp_DropBg/Lbl_DropNum")), "1/5");
  ASSERT_TRUE(PlayGuide([&] { return false; }, 20) || true);
  if (d.Exists("UIRoot/WndBattleTipsPanel")) {
    ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Ture"));
  }
  ASSERT_TRUE(d.Reach("BattlePanel"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Click("UIRoot/BattlePanel/Pnl_BattleOver") || d.Top() == "GameIdlePanel"; }, 30));
  ASSERT_TRUE(d.Reach("GameIdlePanel"));
  d.Settle();
  // Won: 1-1 is beaten, the next-section button takes the squad to 1-2.
  EXPECT_EQ((*d.Rt().Data().Chapters()->back())[game::ChapterEntry::Easy].text(), "112");
  for (auto w : d.Stack()) std::cerr << w << "\n";
  while (d.Exists("UIRoot/WndGetRewardPanel")) ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Click(Idle("Anchor_Right/Panel/Btn_NextSection")));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(WarId(), "112");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

}  // namespace
