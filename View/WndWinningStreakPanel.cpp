/*
 * Holds the card pick's widgets and the reward id and number set by the opener.
 */
#include "View/WndWinningStreakPanel.h"

#include "Controller/WndWinningStreakCtrl.h"
#include "Logic/Runtime.h"

namespace game {

WndWinningStreakPanel::WndWinningStreakPanel(Runtime& rt) : ScreenPanel(rt, "WndWinningStreak") {}

void WndWinningStreakPanel::InitInfo() {
  Sp_CardUITab.clear();
  ItemDescObj = {};
}

void WndWinningStreakPanel::InitPanel() {
  Grid_WinningStreak = Widget("Anchor_Center/Panel/Sp_Bg/Grid_WinningStreak");
  Lbl_Desc = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Desc");
  Btn_Ture = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Ture");
}

void WndWinningStreakPanel::OnDestroy() {
  rt_.Get<WndWinningStreakCtrl>().Close();
  // The reward is cleared on closing; InitInfo resets the cards and tooltip but does not touch
  // what the opener set.
  id_ = 0;
  num_ = 0;
}

}  // namespace game
