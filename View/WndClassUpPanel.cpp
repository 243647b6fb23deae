/*
 * Takes the monster map and the user record from the game data, looks up the class-up window's
 * widgets, and tells WndClassUpCtrl when the window is destroyed.
 */
#include "View/WndClassUpPanel.h"

#include "Controller/WndClassUpCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_Bg/";
std::string At(std::string_view path) { return std::string(kBg) + std::string(path); }
}  // namespace

WndClassUpPanel::WndClassUpPanel(Runtime& rt) : ScreenPanel(rt, "WndClassUp") {}

// The shared pointers keep both records alive while the panel refers to them, until the next
// InitData replaces them.
void WndClassUpPanel::InitData() {
  m_DicUserAllMonster = rt_.Data().MonsterDic();
  m_UserGameData = rt_.Data().UserData();
}

void WndClassUpPanel::InitPanel() {
  Btn_Close = Widget(At("Btn_Close"));
  Btn_ClassUp = Widget(At("Btn_ClassUp"));
  // The three widgets below are children of this one and spell out its name in their paths, so
  // renaming it means changing all four lines.
  Sp_MonsterIconBg = Widget(At("Sp_MonsterIconBg"));
  Sp_Icon = Widget(At("Sp_MonsterIconBg/Sp_Icon"));
  Sp_Star = Widget(At("Sp_MonsterIconBg/Sp_Star"));
  Sp_JI = Widget(At("Sp_MonsterIconBg/Sp_JI"));
  Grid_CurClass = Widget(At("Grid_CurClass"));
  Grid_NextClass = Widget(At("Grid_NextClass"));
  Lbl_CurBattlePower = Widget(At("Lbl_CurBattlePower"));
  Lbl_NextBattlePower = Widget(At("Lbl_NextBattlePower"));
  Grid_Cost = Widget(At("Grid_Cost"));
}

void WndClassUpPanel::OnDestroy() { rt_.Get<WndClassUpCtrl>().Close(); }

}  // namespace game
