#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the gold summon window: the price and the summon button.
class WndGoldSummonPanel : public ScreenPanel {
 public:
  explicit WndGoldSummonPanel(Runtime& rt);
  void InitPanel() override;

  host::ObjRef Btn_Close, Btn_Back, Btn_Summon, Lbl_Num;
};

}  // namespace game
