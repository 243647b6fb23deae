/*
 * Finds the ladder and arena buttons of the PvP entry and the time label, a child of the arena
 * button; closing goes through PvpMainCtrl.
 */
#include "View/PvpMainPanel.h"

#include "Controller/PvpMainCtrl.h"
#include "Logic/Runtime.h"

namespace game {

PvpMainPanel::PvpMainPanel(Runtime& rt) : ScreenPanel(rt, "PvpMain") {}

void PvpMainPanel::InitPanel() {
  Btn_RankingPvp = Widget("Anchor_Center/Panel/Btn_RankingPvp");
  Btn_ArenaPvp = Widget("Anchor_Center/Panel/Btn_ArenaPvp");
  Lbl_Time = Widget("Anchor_Center/Panel/Btn_ArenaPvp/Lbl_Time");
}

void PvpMainPanel::OnDestroy() { rt_.Get<PvpMainCtrl>().Close(); }

}  // namespace game
