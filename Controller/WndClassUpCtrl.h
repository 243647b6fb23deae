#pragma once
#include <cstdint>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndClassUpPanel;

// The class-up window: raises a monster at the top level of its class to
// level 1 of the next class for the gold and magic crystals of the class-up
// table. On success the client takes the cost, moves the monster on, closes
// the window and redraws the level-up screen's rows.
class WndClassUpCtrl : public ScreenController {
 public:
  static constexpr std::string_view kClassUpButton = "WndClassUp.Btn_ClassUp";

  explicit WndClassUpCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  // The count of the item in the monster's class-up cost; 0 when it has none.
  double GetCostItem(int64_t ucid, int64_t itemId) const;
  // Checks gold (814) and crystals (10006), then sends. False when nothing was sent.
  bool SendCharClassUp();

 private:
  void ShowClassUpInfo();

  WndClassUpPanel& view_;
};

}  // namespace game
