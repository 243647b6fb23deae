#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndExpendPanel;

// The cost confirmation: shows a price; OK runs the paid action's callback,
// Cancel its cancel callback, the close button none; each then closes.
class WndExpendCtrl : public ScreenController {
 public:
  explicit WndExpendCtrl(Runtime& rt);

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void ShowTitle();
  void ShowDec();
  void ShowExpend();
  void ShowCostItem();
  void ShowCostNum();

 private:
  WndExpendPanel& view_;
};

}  // namespace game
