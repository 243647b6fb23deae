#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndDiamondSummonPanel;
class BoundReply;

// The diamond summon: one monster for 60 diamonds or ten for 560, checked
// against the diamonds and the roster's room before GetToyEgg goes out; on
// success the price is taken and the monsters join the roster and the
// reveal. The window stays open for the next summon.
class WndDiamondSummonCtrl : public ScreenController {
 public:
  explicit WndDiamondSummonCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  static int PriceOf(int times);
  // Checks and sends; false when refused here or already in flight.
  bool SendGetToyEgg();

 private:
  void SendGetToyEggOk(const BoundReply& r, int times);
  WndDiamondSummonPanel& view_;
};

}  // namespace game
