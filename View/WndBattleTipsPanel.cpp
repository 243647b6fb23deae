/*
 * Finds the widgets of the battle tips window, takes the current idle point from the data manager,
 * and passes teardown to WndBattleTipsCtrl. Close and confirm sit directly on the background,
 * while the monster details and rewards lie one level deeper, under the shading.
 */
#include "View/WndBattleTipsPanel.h"

#include "Controller/WndBattleTipsCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_BattleTipsBg/";
// Repeats kBg in full, so a renamed background has to be changed in both constants.
constexpr std::string_view kShading = "Anchor_Center/Panel/Sp_BattleTipsBg/Sp_Shading/";
std::string At(std::string_view base, std::string_view path) { return std::string(base) + std::string(path); }
}  // namespace

WndBattleTipsPanel::WndBattleTipsPanel(Runtime& rt) : ScreenPanel(rt, "WndBattleTips") {}

// Clears the two handles that InitPanel does not look up, so none from an earlier window remains.
void WndBattleTipsPanel::InitInfo() {
  Sp_ItemBg = {};
  ItemDescObj = {};
}

void WndBattleTipsPanel::InitData() { m_CurIdlePonit = rt_.Data().IdlePoint(); }

void WndBattleTipsPanel::InitPanel() {
  Btn_Close = Widget(At(kBg, "Btn_Close"));
  Btn_Ture = Widget(At(kBg, "Btn_Ture"));
  Sp_MonsterIcon = Widget(At(kShading, "Sp_MonsterIcon"));
  // The icon and its gold flash are children of Sp_MonsterIcon, hence the longer paths.
  Sp_Icon = Widget(At(kShading, "Sp_MonsterIcon/Sp_Icon"));
  Sp_FlashGold = Widget(At(kShading, "Sp_MonsterIcon/Sp_FlashGold"));
  Lbl_Name = Widget(At(kShading, "Lbl_Name"));
  Lbl_BattlePower = Widget(At(kShading, "Lbl_BattlePower"));
  Grid_DiffStar = Widget(At(kShading, "Grid_DiffStar"));
  Lbl_Specialty = Widget(At(kShading, "Lbl_Specialty"));
  Lbl_Weakness = Widget(At(kShading, "Lbl_Weakness"));
  Grid_Reward = Widget(At(kShading, "Go_Reward/Grid_Reward"));
}

void WndBattleTipsPanel::OnDestroy() { rt_.Get<WndBattleTipsCtrl>().Close(); }

}  // namespace game
