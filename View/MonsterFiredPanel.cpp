/*
 * Holds the firing screen's selection, lists, templates and widgets for its controller. InitInfo
 * returns the per-opening state to its starting values, InitData takes the player records from the
 * game data, and InitPanel finds the widgets, including those of the embedded info pane.
 */
#include "View/MonsterFiredPanel.h"

#include "Controller/MonsterFiredCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterFiredPanel::MonsterFiredPanel(Runtime& rt) : ScreenPanel(rt, "MonsterFired"), pane_(rt) {}

void MonsterFiredPanel::InitInfo() {
  SelUcidTab.clear();
  m_SelectQuality = -1;
  m_CurShowMonster.clear();
  m_UserAllMonsterTab.clear();
  Grid_MonsterIconListObjTab.clear();
  m_SelMonsterUcid = 0;
  m_IsPress = false;
  m_IsPressTime = 0;
  m_ScrollViewPosY = 0;
  // Handles are only forgotten here; no scene object is destroyed.
  m_PnlBatchCheckObj = m_PnlFireCount = {};
  Grid_MonsterIconList = Sp_MonsterIcon = Pnl_BatchCheck = Pnl_FireCount = {};
  paneTemplates = {};
}

void MonsterFiredPanel::InitData() {
  auto& data = rt_.Data();
  m_UserGameData = data.UserData();
  m_LisUserAllMonster = data.Monsters();
  m_DicUserAllMonster = data.MonsterDic();
  m_EmbattleTab = data.Embattle();
}

void MonsterFiredPanel::InitPanel() {
  const std::string c(kCenter);
  ScrollView_Monster = Widget(c + "ScrollView_Monster");
  Grid_Monster = Widget(c + "ScrollView_Monster/Grid_Monster");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_BatchCheck = Widget(c + "Btn_BatchCheck");
  Btn_FiredCount = Widget(c + "Btn_FiredCount");
  const std::string p = c + "Sp_MonsterInfoBg/";
  Lbl_RecoveryNum = Widget(p + "Lbl_RecoveryNum");
  // The pane looks its widgets up through this panel's own Widget, each path starting with the
  // info background's prefix.
  paneWidgets = MonsterInfoPane::FindWidgets([this](const std::string& path) { return Widget(path); }, p);
}

void MonsterFiredPanel::OnDestroy() { rt_.Get<MonsterFiredCtrl>().Close(); }

}  // namespace game
