/*
 * Sets up the level-up screen's state, shared records and widgets, and ends through
 * StrengthenCtrl. The reset returns to the level-up tab with no monster selected.
 */
#include "View/StrengthenPanel.h"

#include "Controller/StrengthenCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

StrengthenPanel::StrengthenPanel(Runtime& rt) : ScreenPanel(rt, "Strengthen") {}

void StrengthenPanel::InitInfo() {
  CurSelState = STATE_LEVELUP;
  CurSelChildObj = {};
  CurSelUcid = 0;
  // Zero means no level-up is in flight, so a count left from an earlier showing cannot carry
  // over.
  m_LevelUpTimes = 0;
  CurMaxUpBtnObj = {};
  CurMaxUpLevels = 0;
  // These three lists share one index per squad position, so they are emptied together to stay in
  // step.
  m_MonsterStreChildTab.clear();
  m_MonsterBtnTab.clear();
  m_BreakUpObjTab.clear();
  Sp_MonsterStreChild = Btn_UpMax = Btn_BreakUp = {};
}

void StrengthenPanel::InitData() {
  auto& data = rt_.Data();
  m_DicUserAllMonster = data.MonsterDic();
  m_EmbattleTab = data.Embattle();
  m_UserGameData = data.UserData();
}

void StrengthenPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  Tab_LevelUp = Widget("Anchor_Top/Panel/Tab_LevelUp");
  Tab_Strengthen = Widget("Anchor_Top/Panel/Tab_Strengthen");
  Grid_Strengthen = Widget("Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen");
}

void StrengthenPanel::OnDestroy() { rt_.Get<StrengthenCtrl>().Close(); }

}  // namespace game
