#pragma once
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndBreakUpPanel;

// The break-up window: one break-up step for five magic crystals; the server
// names the new level. The window stays for the next step and closes itself
// at break-up 9.
class WndBreakUpCtrl : public ScreenController {
 public:
  static constexpr std::string_view kBreakUpButton = "WndBreakUp.Btn_BreakUp";

  explicit WndBreakUpCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  void ShowBreakUpInfo();
  // Tip 10006 and nothing sent with fewer than five crystals. False when nothing was sent.
  bool SendBreakUp();

 private:
  WndBreakUpPanel& view_;
};

}  // namespace game
