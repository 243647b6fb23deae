#pragma once
#include <cstdint>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndStrengthenPanel;

// The strengthen and wake-up window of an ordinary monster. A strengthen
// attempt takes the stones of its level (and, with the sure-success option,
// the level's diamonds) whether the server grants the step ("200") or not
// (812); wake-up takes 95000000 gold and six each of four stones once the
// monster is strengthened to 20.
class WndStrengthenCtrl : public ScreenController {
 public:
  static constexpr std::string_view kStrongButton = "WndStrengthen.Btn_Strengthen";
  static constexpr std::string_view kWakeUpButton = "WndStrengthen.Btn_WakeUp";

  explicit WndStrengthenCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  void ShowStrengthenInfo();
  void ShowWakeUpInfo();
  void OnHundredPercentClick();
  // Each false when a check failed (its tip shown) or nothing was sent.
  bool SendStrong();
  bool SendWakeUp();

 private:
  void SetOption(bool on, int64_t level);

  WndStrengthenPanel& view_;
};

}  // namespace game
