#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndMessageBoxPanel;

// The message box: OK and Cancel run the opener's callbacks, then close the
// box. Registered as a window on the current base screen.
class WndMessageBoxCtrl : public ScreenController {
 public:
  explicit WndMessageBoxCtrl(Runtime& rt);

  // Queues a panel; the setters called next belong to it.
  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void ShowTitle();
  void ShowDec();

 private:
  WndMessageBoxPanel& view_;
};

}  // namespace game
