#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the diamond item shop: the back button, the door to the diamond
// packs and the grid of offers, one row per row of the shop table.
class ShopPanel : public ScreenPanel {
 public:
  explicit ShopPanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef BtnBack_Shop, Shop_BuyDiamonds, Grid_Shop;
  // The row template, fetched by the controller.
  host::ObjRef Shop_Item;
};

}  // namespace game
