#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the diamond summon window: the two prices and buttons, and the
// size of the summon being made (1 or 10; 1 when built).
class WndDiamondSummonPanel : public ScreenPanel {
 public:
  explicit WndDiamondSummonPanel(Runtime& rt);
  void InitInfo() override { TimesState = 1; }
  void InitPanel() override;

  int TimesState = 1;
  host::ObjRef Btn_Close, Btn_OneSummon, Btn_TenSummon, Lbl_OneDiamondNum, Lbl_TenDiamondNum;
};

}  // namespace game
