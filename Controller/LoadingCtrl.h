#pragma once
#include "Logic/ScreenProtocol.h"
#include "host/loop/Routine.h"

namespace game {

class LoadingPanel;

// The bare loading screen: not on the screen stack; 0.1 s after it is built
// it opens the battle screen for a stage fight. DesLoading (also by name,
// "LoadingCtrl.DesLoading") destroys its panel object when one is up.
class LoadingCtrl : public ScreenController {
 public:
  static constexpr double kBattleDelay = 0.1;
  static constexpr int64_t kOneFight = 1;

  explicit LoadingCtrl(Runtime& rt);
  ~LoadingCtrl() override;

  // Keeps the panel object (registers nothing) and starts GoToBattle.
  void OnCreate(host::ObjRef obj) override;
  host::Routine GoToBattle();
  void DesLoading();

  host::ObjRef Panel() const { return panel_; }

 private:
  LoadingPanel& view_;
  host::ObjRef panel_;
};

}  // namespace game
