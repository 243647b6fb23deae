/*
 * Holds the gallery screen's category, rows, templates and widgets. InitInfo starts them over and
 * InitPanel finds the fixed widgets.
 */
#include "View/MonsterGalleryPanel.h"

#include "Controller/MonsterGalleryCtrl.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterGalleryPanel::MonsterGalleryPanel(Runtime& rt) : ScreenPanel(rt, "MonsterGallery") {}

void MonsterGalleryPanel::InitInfo() {
  m_CurCategory = 0;
  m_UserAllMonsterTab.clear();
  Grid_MonsterIconListObjTab.clear();
  m_PnlFilterObj = {};
  // Templates are emptied too, so they have to be supplied again after InitInfo.
  Grid_MonsterIconList = Sp_MonsterIcon_Bg = Pnl_Filter = Toggle = {};
}

void MonsterGalleryPanel::InitPanel() {
  const std::string c(kCenter);
  Sp_Bg = Widget(c + "Sp_Bg");
  ScrollView_Monster = Widget(c + "ScrollView_Monster");
  Grid_Monster = Widget(c + "ScrollView_Monster/Grid_Monster");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_FilterMonster = Widget(c + "Btn_FilterMonster");
  Label_num = Widget(c + "Label_num");
}

void MonsterGalleryPanel::OnDestroy() {
  rt_.Get<MonsterGalleryCtrl>().Close();
  // Cleared after Close, so both handles are still set when the controller starts closing; the
  // other templates wait for InitInfo.
  m_PnlFilterObj = {};
  Sp_MonsterIcon_Bg = {};
}

}  // namespace game
