// The boss tips window: the stage's boss, stars, strengths and rewards, the
// press tooltips of its reward cells, and the confirm that opens the fight.
#include <gtest/gtest.h>

#include "Controller/WndBattleTipsCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "View/WndBattleTipsPanel.h"
#include "tests/battle/BattleFixture.h"
#include "tests/driver/StandInScreen.h"

namespace {

using BaseCtrl = driver::StandInScreen<"Sample">;

class BattleTips : public battle_test::BattleTest {
 protected:
  explicit BattleTips(driver::DriverOptions o = {}) : BattleTest(std::move(o)) {}
  void Open(const std::string& warId) {
    LoadPlayer({{"1", "115;0"}}, warId);
    d.Rt().Get<game::CtrlManager>().Init();
    d.Host().Dispatch([&] { d.Rt().Get<BaseCtrl>().Awake(); });
    d.Settle();
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndBattleTips); });
    d.Settle();
  }
  std::string Shading(const std::string& w) { return "UIRoot/WndBattleTipsPanel/Anchor_Center/Panel/Sp_BattleTipsBg/Sp_Shading/" + w; }
  host::ObjRef Cell(const std::string& id) { return d.FindIn("WndBattleTipsPanel", "Sp_ItemBg_" + id); }
  std::string CellNum(const std::string& id) {
    auto& scene = d.Host().scene;
    auto* l = scene.Get<host::Label>(scene.FindChild(Cell(id), "Lbl_Num"));
    return l ? l->text : "<none>";
  }
  int StarsShown() {
    int n = 0;
    for (int i = 1; i <= 5; ++i) n += d.Active(Shading("Grid_DiffStar/Sp_Diff_0" + std::to_string(i)));
    return n;
  }
};

TEST_F(BattleTips, ShowsTheIdleStagesBossAndRewardsAndConfirmOpensTheStageFight) {
  Open("115");
  ASSERT_TRUE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_FALSE(d.Logged("no widget"));
  // Stage 115: boss 10099 (quality 1), three stars, gold and experience shortened.
  EXPECT_EQ(d.Sprite(Shading("Sp_MonsterIcon")), "Common_Quality_1");
  EXPECT_EQ(d.Sprite(Shading("Sp_MonsterIcon/Sp_Icon")), "MI_10099");
  EXPECT_FALSE(d.Active(Shading("Sp_MonsterIcon/Sp_FlashGold")));
  EXPECT_EQ(d.RawLabel(Shading("Lbl_Name")), "[b]" + std::string(*d.Rt().Excel().GetExcel_Embattle(115, "Name")) + "[-]");
  EXPECT_EQ(d.Label(Shading("Lbl_BattlePower")), std::string(*d.Rt().Excel().GetExcel_Embattle(115, "HP")));
  EXPECT_EQ(StarsShown(), 3);
  EXPECT_EQ(d.Label(Shading("Lbl_Specialty")), std::string(*d.Rt().Excel().GetExcel_battle(115, "Strength")));
  EXPECT_EQ(d.Label(Shading("Lbl_Weakness")), std::string(*d.Rt().Excel().GetExcel_battle(115, "Weekness")));
  EXPECT_EQ(CellNum("200"), "[b]2K[-]");
  EXPECT_EQ(CellNum("100"), "[b]8K[-]");
  EXPECT_EQ(CellNum("300"), "[b]10[-]");
  EXPECT_EQ(CellNum("3078"), "[b]1[-]");
  EXPECT_EQ(d.Host().scene.Get<host::Sprite>(Cell("3078"))->spriteName, "Common_Quality_4");

  // Held: the item's tooltip; released: it goes 0.1 s later. A release with none open does nothing.
  auto& ui = d.Rt().Get<game::SceneUIManager>();
  auto& view = d.Rt().Get<game::WndBattleTipsPanel>();
  d.Host().Dispatch([&] { d.Rt().Get<game::WndBattleTipsCtrl>().OnPress(Cell("300"), true); });
  ASSERT_FALSE(view.ItemDescObj.IsNull());
  EXPECT_EQ(ui.CurrentTooltip(), view.ItemDescObj);
  const host::ObjRef tip = view.ItemDescObj;
  d.Host().Dispatch([&] { d.Rt().Get<game::WndBattleTipsCtrl>().OnPress(Cell("300"), false); });
  EXPECT_TRUE(view.ItemDescObj.IsNull());
  d.Advance(0.2);
  EXPECT_FALSE(d.Host().scene.IsAlive(tip));
  d.Host().Dispatch([&] { d.Rt().Get<game::WndBattleTipsCtrl>().OnPress(Cell("300"), false); });

  // Confirm: the idle screen lets its packs go, the window closes, the stage fight opens.
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Ture"));
  d.Settle();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"ClearMonsterBundleTab"}));
  EXPECT_FALSE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_EQ(d.Rt().Get<game::BattlePanel>().GetBattleState(), game::BattleStateType::OneFight);
  EXPECT_TRUE(d.Logged("NetStr-->>userID=10001&warID=115"));
  ASSERT_TRUE(d.Rt().Get<game::BattleResults>().LastRequest());
  EXPECT_EQ(d.Rt().Get<game::BattleResults>().LastRequest()->function, "oneFight");
  // No server here: the request is lost, and the battle gives the screen below back.
  EXPECT_FALSE(d.Exists("UIRoot/BattlePanel"));
  EXPECT_TRUE(d.Exists("UIRoot/SamplePanel"));
}

TEST_F(BattleTips, CloseOnlyClosesTheWindow) {
  Open("111");
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Close"));
  d.Step();
  EXPECT_FALSE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_FALSE(d.Exists("UIRoot/BattlePanel"));
  EXPECT_TRUE(calls.log.empty());
}

}  // namespace
