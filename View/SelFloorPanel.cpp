/*
 * Holds the two floor numbers of the floor picker, logging each one as it is set, and finds the
 * picker's widgets by path.
 */
#include "View/SelFloorPanel.h"

#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

SelFloorPanel::SelFloorPanel(Runtime& rt) : ScreenPanel(rt, "SelFloor", false) {}

void SelFloorPanel::SetAchieveFloor(int64_t floor) {
  achieveFloor_ = floor;
  rt_.Host().log.Info("SelFloorPanel: highest floor to choose " + host::NumberText(floor));
}

void SelFloorPanel::SetCurSelFloor(int64_t floor) {
  curSelFloor_ = floor;
  rt_.Host().log.Info("SelFloorPanel: floor shown " + host::NumberText(floor));
}

// Resets just the two templates. Both floor numbers must survive this, or values handed over
// before it runs would be lost.
void SelFloorPanel::InitInfo() { Btn_SelFloor = Sp_MonsterBg = {}; }

void SelFloorPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  ScrollView_SelFloor = Widget("Anchor_Center/Panel/ScrollView_SelFloor");
  Grid_SelFloor = Widget("Anchor_Center/Panel/ScrollView_SelFloor/Grid_SelFloor");
  Lbl_MapName = Widget("Anchor_Center/Panel/Lbl_MapName");
}

}  // namespace game
