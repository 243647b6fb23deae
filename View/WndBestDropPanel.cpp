/*
 * Looks up the best-drop window's two grids and its close button by path, leaving the stored
 * chapter and difficulty untouched.
 */
#include "View/WndBestDropPanel.h"

namespace game {

WndBestDropPanel::WndBestDropPanel(Runtime& rt) : ScreenPanel(rt, "WndBestDrop", false) {}

void WndBestDropPanel::InitPanel() {
  Grid_Pass = Widget("Anchor_Center/Panel/Sp_Bg/ScrollView_Pass/Grid_Pass");
  Grid_Quality = Widget("Anchor_Center/Panel/Sp_Bg/Grid_Quality");
  Btn_Close = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Close");
}

}  // namespace game
