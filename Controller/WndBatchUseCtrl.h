#pragma once
#include <cstdint>
#include <string>

#include "Logic/QuantityStepper.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class WndBatchUsePanel;
class BoundReply;

// The batch use of one tower item in one UseProp: magic boxes, whose
// contents go to the drop list (the tower stones among them are filed there
// on OK, the rest here at once), and rice rolls, which refill the tower
// stamina when the tower screen is the base screen. The reply is applied to
// the item and count that were sent.
class WndBatchUseCtrl : public ScreenController {
 public:
  explicit WndBatchUseCtrl(Runtime& rt);
  ~WndBatchUseCtrl() override;

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  int64_t BuyNum() const { return stepper_.Value(); }
  int64_t MaxBuyNum() const { return maxNum_; }

 private:
  void CountMaxUseNum();
  void ShowItemInfo();
  void ShowBuyNum();
  void TimerUpdate();
  void SendUseProp();
  void SendUsePropOk(const BoundReply& r, int64_t itemId, int64_t n);

  WndBatchUsePanel& view_;
  QuantityStepper stepper_{0, 1, 1};
  int64_t maxNum_ = 0;
  host::RepeatTimer timer_;
};

}  // namespace game
