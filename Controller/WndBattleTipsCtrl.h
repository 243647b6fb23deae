#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndBattleTipsPanel;

// The boss tips window: before a stage boss fight it shows the boss of the
// idle point's stage, its stars, strengths and weaknesses and the rewards of
// a win; a held reward cell shows the item's tooltip; confirm closes the
// window and opens the stage fight.
class WndBattleTipsCtrl : public ScreenController {
 public:
  explicit WndBattleTipsCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  // Fills the window from the tables of the idle point's stage.
  void ShowBossInfo();

 private:
  WndBattleTipsPanel& view_;
};

}  // namespace game
