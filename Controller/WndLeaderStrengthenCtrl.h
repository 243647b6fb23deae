#pragma once
#include <cstdint>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndLeaderStrengthenPanel;

// The leader strengthen window: one step of the leader's strengthen level
// (0 to 11) per request, each level backed by one owned relic; no chance and
// no failure. Opened from the level-up screen's strengthen tab and from the
// relics screen.
class WndLeaderStrengthenCtrl : public ScreenController {
 public:
  static constexpr std::string_view kStrengthenButton = "WndLeaderStrengthen.Btn_Strengthen";

  explicit WndLeaderStrengthenCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  void ShowLeaderStrengthen();
  // Checks 813, 843 and the costs; false when nothing was sent.
  bool SendMajorStrong();

 private:
  // Binds the view (and this controller) to the window panel the widget is in.
  void BindTo(host::ObjRef widget);

  WndLeaderStrengthenPanel& view_;
};

}  // namespace game
