/*
 * Ties the black market's view to BlackShopCtrl: building the panel sends the first request, and
 * destroying it closes the controller.
 */
#include "View/BlackShopPanel.h"

#include "Controller/BlackShopCtrl.h"
#include "Logic/Runtime.h"

namespace game {

BlackShopPanel::BlackShopPanel(Runtime& rt) : ScreenPanel(rt, "BlackShop") {}

void BlackShopPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  // The base Awake has already reset the state and looked the widgets up, so the request goes out
  // from a prepared panel.
  rt_.Get<BlackShopCtrl>().SendExchgIn(obj);
}

void BlackShopPanel::InitInfo() {
  select_role.clear();
  rows.clear();
  soldHere.clear();
  headers.clear();
  Select_gm = ItemDescObj = {};
  Item_blackShop = Item_Prop = Item_Role = Item_showtime = {};
}

void BlackShopPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  ScrollView_shop = Widget("Anchor_Center/Panel/ScrollView_shop");
  Grid_shop = Widget("Anchor_Center/Panel/ScrollView_shop/Grid_shop");
}

void BlackShopPanel::OnDestroy() {
  rt_.Get<BlackShopCtrl>().Close();
  Select_gm = ItemDescObj = {};
}

}  // namespace game
