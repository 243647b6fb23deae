/*
 * Finds the role-creation screen's widgets by path under the panel root, reads the leader rows
 * from the Excel manager, and leaves teardown to RegNickNameCtrl.
 */
#include "View/RegNickNamePanel.h"

#include "Controller/RegNickNameCtrl.h"
#include "Logic/Runtime.h"

namespace game {

RegNickNamePanel::RegNickNamePanel(Runtime& rt) : ScreenPanel(rt, "RegNickName") {}

void RegNickNamePanel::InitPanel() {
  Btn_Left = Widget("Anchor_Center/Panel/Sp_RegNickNameBg/Sp_SelRoleBg/Btn_Left");
  Btn_Right = Widget("Anchor_Center/Panel/Sp_RegNickNameBg/Sp_SelRoleBg/Btn_Right");
  Sp_SelRoleBg = Widget("Anchor_Center/Panel/Sp_RegNickNameBg/Sp_SelRoleBg");
  Ipt_Name = Widget("Anchor_Center/Panel/Sp_RegNickNameBg/Sp_NickNameBg/Ipt_Name");
  Btn_StartGame = Widget("Anchor_Center/Panel/Sp_RegNickNameBg/Btn_StartGame");
}

void RegNickNamePanel::OnDestroy() { rt_.Get<RegNickNameCtrl>().Close(); }

// Asks the Excel manager on each call and keeps no copy in the panel.
ExcelRowMap RegNickNamePanel::GetLeaderTab() const { return rt_.Excel().GetExcel_roleByLeader(1); }

}  // namespace game
