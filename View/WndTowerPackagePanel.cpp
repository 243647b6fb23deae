/*
 * Holds the tower bag's widgets, its cells and the current selection. InitInfo resets the
 * selection state and InitPanel looks up the widgets; closing tells the controller first and then
 * drops the object references.
 */
#include "View/WndTowerPackagePanel.h"

#include "Controller/WndTowerPackageCtrl.h"
#include "Logic/Runtime.h"

namespace game {

WndTowerPackagePanel::WndTowerPackagePanel(Runtime& rt) : ScreenPanel(rt, "WndTowerPackage") {}

void WndTowerPackagePanel::InitInfo() {
  Sp_ItemChild = {};
  TowerItemObjTab.clear();
  CurSelItem = {};
  // OnDestroy leaves the index as it is, so this line is what returns the selection to 1.
  SelectItemIndex = 1;
}

void WndTowerPackagePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(base + "Btn_Close");
  Btn_Use = Widget(base + "Btn_Use");
  ScrollView_TowerPackage = Widget(base + "ScrollView_TowerPackage");
  Grid_TowerPackage = Widget(base + "ScrollView_TowerPackage/Grid_TowerPackage");
  Sp_SelItem = Widget(base + "Sp_SelItem");
  Sp_Icon = Widget(base + "Sp_SelItem/Sp_Icon");
  Lbl_ItemName = Widget(base + "Lbl_ItemName");
  Lbl_ItemDestails = Widget(base + "Lbl_ItemDestails");
}

void WndTowerPackagePanel::OnDestroy() {
  rt_.Get<WndTowerPackageCtrl>().Close();
  TowerItemObjTab.clear();
  CurSelItem = {};
}

}  // namespace game
