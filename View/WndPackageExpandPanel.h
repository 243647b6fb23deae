#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the bag expansion: the price and its three buttons.
class WndPackageExpandPanel : public ScreenPanel {
 public:
  explicit WndPackageExpandPanel(Runtime& rt);
  void InitPanel() override;

  host::ObjRef Btn_Close, Btn_Back, Btn_Ok, Lbl_CostDiamond;
};

}  // namespace game
