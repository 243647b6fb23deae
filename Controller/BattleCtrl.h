#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class BattlePanel;

// The battle screen's controller. It registers the screen over its opener
// (replacing the ranking ladder, pushed over every other opener) and, once
// the fight is read and applied, builds it on screen.
class BattleCtrl : public ScreenController {
 public:
  explicit BattleCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  // Called when the fight of this screen's request has been read and applied.
  void InitPanel(host::ObjRef screen);
  using ScreenController::InitPanel;
  // How many fights were handed over for building (the playback counts on it).
  int FightsBuilt() const { return built_; }

 private:
  BattlePanel& view_;
  int built_ = 0;
};

}  // namespace game
