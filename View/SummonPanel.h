#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the summon screen: its three tiles and their price labels.
class SummonPanel : public ScreenPanel {
 public:
  explicit SummonPanel(Runtime& rt);
  void InitPanel() override;

  host::ObjRef Sp_DiamondSummon, Sp_GoldSummon, Sp_SacrificeSummon, lbl_DiamondSummonNum, lbl_GoldSummonNum;
};

}  // namespace game
