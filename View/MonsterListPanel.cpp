/*
 * Sets up the owned-monster list for an opening. InitInfo drops what the last one left behind,
 * InitData takes the player's records from the store, and InitPanel finds the widgets under the
 * centre panel. Teardown is handed to the controller.
 */
#include "View/MonsterListPanel.h"

#include "Controller/MonsterListCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterListPanel::MonsterListPanel(Runtime& rt) : ScreenPanel(rt, "MonsterList"), pane_(rt) {}

// The looked-up widgets and paneWidgets are not cleared here, because InitPanel assigns each of
// them anew.
void MonsterListPanel::InitInfo() {
  sort_ = SortType::SortQuality;
  category_ = 0;
  // Emptied so that a cell from an earlier build is not taken for the selected one.
  curSel_ = m_FirstObj = {};
  m_UserAllMonsterTab.clear();
  Grid_MonsterIconListObjTab.clear();
  m_IsPress = false;
  m_IsPressTime = 0;
  m_ScrollViewPosY = 0;
  Grid_MonsterIconList = Sp_MonsterIcon = {};
  paneTemplates = {};
}

void MonsterListPanel::InitData() {
  auto& data = rt_.Data();
  m_UserGameData = data.UserData();
  m_LisUserAllMonster = data.Monsters();
  m_DicUserAllMonster = data.MonsterDic();
}

void MonsterListPanel::InitPanel() {
  const std::string c(kCenter);
  ScrollView_Monster = Widget(c + "ScrollView_Monster");
  Grid_Monster = Widget(c + "ScrollView_Monster/Grid_Monster");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_MonsterFilter = Widget(c + "Btn_MonsterFilter");
  Lbl_Num = Widget(c + "Lbl_Num");
  const std::string p = c + "Sp_MonsterInfoBg/";
  paneWidgets = MonsterInfoPane::FindWidgets([this](const std::string& path) { return Widget(path); }, p);
}

void MonsterListPanel::OnDestroy() { rt_.Get<MonsterListCtrl>().Close(); }

}  // namespace game
