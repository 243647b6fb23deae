#pragma once
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class PvpMainPanel;

// The PvP entry: opens the ranking ladder once its stage is reached and the
// arena at any time, and counts down the arena period the arena stored. It
// never asks for a period itself.
class PvpMainCtrl : public ScreenController {
 public:
  explicit PvpMainCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override { timer_.Stop(); }

  void Tick();

 private:
  PvpMainPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
