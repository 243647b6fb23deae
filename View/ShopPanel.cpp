/*
 * Finds the shop's back button, diamond-pack door and offer grid, drops the old row template on
 * reset, and lets ShopCtrl clean up on destruction.
 */
#include "View/ShopPanel.h"

#include "Controller/ShopCtrl.h"
#include "Logic/Runtime.h"

namespace game {

ShopPanel::ShopPanel(Runtime& rt) : ScreenPanel(rt, "Shop") {}

void ShopPanel::InitInfo() { Shop_Item = {}; }

void ShopPanel::InitPanel() {
  BtnBack_Shop = Widget("Anchor_TopLeft/Panel/BtnBack_Shop");
  Shop_BuyDiamonds = Widget("Anchor_Center/Panel/Shop_BuyDiamonds");
  Grid_Shop = Widget("Anchor_Center/Panel/ScrollView_Shop/Grid_Shop");
}

}  // namespace game

namespace game {

void ShopPanel::OnDestroy() { rt_.Get<ShopCtrl>().Close(); }

}  // namespace game
