/*
 * Connects the recipe list window to the player's roster and to its grid and back button, and
 * reports its destruction to WndCompoundRecipeCtrl.
 */
#include "View/WndCompoundRecipePanel.h"

#include "Controller/WndCompoundRecipeCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

WndCompoundRecipePanel::WndCompoundRecipePanel(Runtime& rt) : ScreenPanel(rt, "WndCompoundRecipe") {}

// Drops the row template of the previous build, so no handle from an earlier window is reused.
void WndCompoundRecipePanel::InitInfo() { WndCompoundRecipe_Item = {}; }

void WndCompoundRecipePanel::InitData() {
  m_LisUserAllMonster = rt_.Data().Monsters();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void WndCompoundRecipePanel::InitPanel() {
  Grid = Widget("Anchor_Center/Panel/ScrollView/Grid");
  BtnBack = Widget("Anchor_Center/Panel/BtnBack");
}

void WndCompoundRecipePanel::OnDestroy() { rt_.Get<WndCompoundRecipeCtrl>().Close(); }

}  // namespace game
