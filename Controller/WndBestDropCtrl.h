#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndBestDropPanel;

// The best-drop window: what kind of item each stage of a chapter and
// difficulty drops best, and which monsters the chapter can yield.
class WndBestDropCtrl : public ScreenController {
 public:
  explicit WndBestDropCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;

 private:
  WndBestDropPanel& view_;
};

}  // namespace game
