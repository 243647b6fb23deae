#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the diamond screen: the grid of pack rows and the back button.
class BuyDiamondsPanel : public ScreenPanel {
 public:
  explicit BuyDiamondsPanel(Runtime& rt);

  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Grid_BuyDiamonds, Btn_Back;
};

}  // namespace game
