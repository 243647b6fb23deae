#include "View/MonsterListPanel.h"

#include "Controller/MonsterListCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterListPanel::MonsterListPanel(Runtime& rt) : ScreenPanel(rt, "MonsterList"), pane_(rt) {}

void MonsterListPanel::InitInfo() {
  sort_ = SortType::SortQuality;
  category_ = 0;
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
  paneWidgets.Lbl_SelMonsterName = Widget(p + "Lbl_SelMonsterName");
  paneWidgets.Sp_LvQualityBg = Widget(p + "Sp_LvQualityBg");
  paneWidgets.Sp_SMBattlePower = Widget(p + "Sp_SMBattlePower");
  paneWidgets.Sp_BreakAttr = Widget(p + "Sp_BreakAttr");
  paneWidgets.Sp_SkillBg = Widget(p + "Sp_SkillBg");
  paneWidgets.Grid_Skill = Widget(p + "Sp_SkillBg/Grid_Skill");
  paneWidgets.Lbl_SkillInfo = Widget(p + "Sp_SkillBg/Lbl_SkillInfo");
  paneWidgets.Lbl_SkillDesc = Widget(p + "Sp_SkillBg/Lbl_SkillDesc");
  paneWidgets.Lbl_SkillIsOpen = Widget(p + "Sp_SkillBg/Lbl_SkillIsOpen");
  paneWidgets.Sp_ShowComboTeam = Widget(p + "Sp_SkillBg/Sp_ShowComboTeam");
  for (const char* w : {"Sp_LvQualityBg/Label", "Sp_SMBattlePower/Label", "Sp_BreakAttr/Label"}) Widget(p + w);
}

void MonsterListPanel::OnDestroy() { rt_.Get<MonsterListCtrl>().Close(); }

}  // namespace game
