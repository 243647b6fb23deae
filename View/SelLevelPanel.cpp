/*
 * Finds the chapter list's widgets and takes the player and chapter records from the data manager.
 * Neither step touches the selected chapter, so a value set earlier is kept.
 */
#include "View/SelLevelPanel.h"

#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

SelLevelPanel::SelLevelPanel(Runtime& rt) : ScreenPanel(rt, "SelLevel", false) {}

void SelLevelPanel::InitData() {
  m_UserGameData = rt_.Data().UserData();
  m_ChapterInfo = rt_.Data().Chapters();
}

void SelLevelPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  ScrollView_SelLevel = Widget("Anchor_Center/Panel/ScrollView_SelLevel");
  Grid_SelLevel = Widget("Anchor_Center/Panel/ScrollView_SelLevel/Grid_SelLevel");
  Lbl_MapName = Widget("Anchor_Center/Panel/Lbl_MapName");
}

}  // namespace game
