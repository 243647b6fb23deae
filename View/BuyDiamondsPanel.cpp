#include "View/BuyDiamondsPanel.h"

#include "Controller/BuyDiamondsCtrl.h"
#include "Logic/Runtime.h"

namespace game {

BuyDiamondsPanel::BuyDiamondsPanel(Runtime& rt) : ScreenPanel(rt, "BuyDiamonds") {}

void BuyDiamondsPanel::InitPanel() {
  Grid_BuyDiamonds = Widget("Anchor_Center/Panel/Grid_BuyDiamonds");
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
}

// The order throttle keeps counting after the screen goes.
void BuyDiamondsPanel::OnDestroy() { rt_.Get<BuyDiamondsCtrl>().Close(); }

}  // namespace game
