/*
 * Finds the close button and the reward grid, which is nested in a scroll view, and closes the
 * controller when the window is destroyed.
 */
#include "View/WndRankingPvpRulePanel.h"

#include "Controller/WndRankingPvpRuleCtrl.h"
#include "Logic/Runtime.h"

namespace game {

WndRankingPvpRulePanel::WndRankingPvpRulePanel(Runtime& rt) : ScreenPanel(rt, "WndRankingPvpRule") {}

void WndRankingPvpRulePanel::InitPanel() {
  Btn_Close = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Close");
  Grid_Reward = Widget("Anchor_Center/Panel/Sp_Bg/ScrollView_Reward/Grid_Reward");
}

void WndRankingPvpRulePanel::OnDestroy() { rt_.Get<WndRankingPvpRuleCtrl>().Close(); }

}  // namespace game
