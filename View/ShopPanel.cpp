#include "View/ShopPanel.h"

#include "Logic/Runtime.h"

namespace game {

ShopPanel::ShopPanel(Runtime& rt) : ScreenPanel(rt, "Shop", false) {}

void ShopPanel::InitInfo() { Shop_Item = {}; }

void ShopPanel::InitPanel() {
  BtnBack_Shop = Widget("Anchor_TopLeft/Panel/BtnBack_Shop");
  Shop_BuyDiamonds = Widget("Anchor_Center/Panel/Shop_BuyDiamonds");
  Grid_Shop = Widget("Anchor_Center/Panel/ScrollView_Shop/Grid_Shop");
}

}  // namespace game
