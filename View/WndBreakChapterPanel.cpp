/*
 * Looks up the chapter-limit window's two buttons and six labels by path when the window is built.
 */
#include "View/WndBreakChapterPanel.h"

namespace game {

WndBreakChapterPanel::WndBreakChapterPanel(Runtime& rt) : ScreenPanel(rt, "WndBreakChapter", false) {}

// Neither the chapter number nor m_PreOpenPanel is touched here, so both keep whatever the opener
// last stored.
void WndBreakChapterPanel::InitPanel() {
  Btn_Close = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Close");
  Btn_GotoNextChapter = Widget("Anchor_Center/Panel/Sp_Bg/Btn_GotoNextChapter");
  Lbl_Title = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Title");
  Lbl_Des = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Des");
  Lbl_CurBattlePower = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_CurBattlePower");
  Lbl_NeedBattlePower = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_NeedBattlePower");
  Lbl_01 = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_01");
  Lbl_02 = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_02");
}

}  // namespace game
