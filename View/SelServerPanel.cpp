/*
 * Finds the section screen's widgets by path and passes teardown to SelServerCtrl. The popup and
 * row templates are not looked up here.
 */
#include "View/SelServerPanel.h"

#include "Controller/SelServerCtrl.h"
#include "Logic/Runtime.h"

namespace game {

SelServerPanel::SelServerPanel(Runtime& rt) : ScreenPanel(rt, "SelServer") {}

void SelServerPanel::InitPanel() {
  Anchor = Widget(kAnchor);
  Lbl_Title = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Lbl_Title");
  Btn_SelServer = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer");
  // The status mark and the info label are children of the button, so their paths change if it is
  // renamed or moved.
  Sp_State = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer/Sp_State");
  Lbl_SelSvrInfo = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Btn_SelServer/Lbl_SelSvrInfo");
  Btn_Back = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Btn_Back");
  Btn_ServerLogin = Widget("Anchor_Bottom/Panel/Sp_SelServerBg/Btn_ServerLogin");
}

void SelServerPanel::OnDestroy() { rt_.Get<SelServerCtrl>().Close(); }

}  // namespace game
