/*
 * Holds the state of the bag window: widget handles, slot objects for three tabs, the current
 * selection and shared pointers to the player's data. InitInfo resets the selection and slots,
 * InitData fetches the records and InitPanel finds the widgets. OnDestroy drops the slot handles
 * and then closes the controller.
 */
#include "View/WndPackagePanel.h"

#include "Common/define.h"
#include "Controller/WndPackageCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

WndPackagePanel::WndPackagePanel(Runtime& rt) : ScreenPanel(rt, std::string(CtrlName::WndPackage)) {}

void WndPackagePanel::InitInfo() {
  IdleItemObjTab.clear();
  ResItemObjTab.clear();
  TowerItemObjTab.clear();
  // Both selection indexes restart at 1, matching their initialisers in the class, while
  // CurSelItem stays null until a slot is chosen.
  CurSelTabIndex = 1;
  SelectItemIndex = 1;
  CurSelItem = {};
  Sp_ItemChild = {};
  Sp_GetItemInfo = {};
}

void WndPackagePanel::InitData() {
  m_UserGameData = rt_.Data().UserData();
  m_LisUserAllMonster = rt_.Data().Monsters();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void WndPackagePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(base + "Btn_Close");
  Btn_Use = Widget(base + "Btn_Use");
  Tab_IdlePackage = Widget(base + "Tab_IdlePackage");
  Tab_ResPackage = Widget(base + "Tab_ResPackage");
  Tab_TowerPackage = Widget(base + "Tab_TowerPackage");
  ScrollView_IdlePackage = Widget(base + "ScrollView_IdlePackage");
  ScrollView_ResPackage = Widget(base + "ScrollView_ResPackage");
  ScrollView_TowerPackage = Widget(base + "ScrollView_TowerPackage");
  Grid_IdlePackage = Widget(base + "ScrollView_IdlePackage/Grid_IdlePackage");
  Grid_ResPackage = Widget(base + "ScrollView_ResPackage/Grid_ResPackage");
  Grid_TowerPackage = Widget(base + "ScrollView_TowerPackage/Grid_TowerPackage");
  Sp_SelItem = Widget(base + "Sp_SelItem");
  Sp_SelIcon = Widget(base + "Sp_SelItem/Sp_Icon");
  Lbl_ItemName = Widget(base + "Lbl_ItemName");
  Lbl_ItemDestails = Widget(base + "Lbl_ItemDestails");
  // This pane sits beside Sp_Bg rather than inside it, so base does not apply.
  Pnl_GetItem = Widget("Anchor_Center/Panel/Pnl_GetItem");
}

// The shared pointers are not released here; they hold the records until InitData replaces them.
void WndPackagePanel::OnDestroy() {
  IdleItemObjTab.clear();
  ResItemObjTab.clear();
  TowerItemObjTab.clear();
  CurSelItem = {};
  rt_.Get<WndPackageCtrl>().Close();
}

}  // namespace game
