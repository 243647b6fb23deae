/*
 * Holds what the idle screen hands to the drop claim window, takes the idle record from the game
 * data and looks up the widgets.
 */
#include "View/WndExploreResultPanel.h"

#include "Controller/WndExploreResultCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

WndExploreResultPanel::WndExploreResultPanel(Runtime& rt) : ScreenPanel(rt, "WndExploreResult") {}

void WndExploreResultPanel::InitInfo() {
  // SetIsMax has to come after this reset to have an effect.
  isMax_ = false;
  IconObjTab.clear();
  DropItemTemplate = {};
}

void WndExploreResultPanel::InitData() { m_CurIdlePonit = rt_.Data().IdlePoint(); }

void WndExploreResultPanel::InitPanel() {
  Btn_Ok = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Ok");
  Grid_ExploreResult = Widget("Anchor_Center/Panel/Sp_Bg/ScrollView_ExploreResult/Grid_ExploreResult");
  Lbl_ExploreNum = Widget("Anchor_Center/Panel/Sp_Bg/Sp_NumBg/Lbl_ExploreNum");
  Btn_AddExploreNum = Widget("Anchor_Center/Panel/Sp_Bg/Sp_NumBg/Btn_AddExploreNum");
}

void WndExploreResultPanel::OnDestroy() {
  // The stage and the count text are cleared here and not in InitInfo, so values set before a
  // build survive it.
  warId_.clear();
  exploreNum_.clear();
  rt_.Get<WndExploreResultCtrl>().Close();
}

}  // namespace game
