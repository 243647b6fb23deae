#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class ArenaPvpPanel;

// The arena: the period's opponents with their win marks, the challenges
// left, the countdown to the period's end (then a new period is asked for),
// the winning-streak progress, the paid refresh, the rules of the streak and
// the medal shop; a challenge goes through the battle.
class ArenaPvpCtrl : public ScreenController {
 public:
  explicit ArenaPvpCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  // Rebuilds the rows from the list, then the count and the progress.
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override { timer_.Stop(); }

  void Tick();
  // Redraws (nothing while the arena screen is not built).
  void RefreshArenaPlayer();
  void RefreshDekaronTimes();
  void RefreshWinTimes();
  // Opponents marked beaten in this period.
  int64_t GetWinTimes() const;

 private:
  bool Built() const;
  ArenaPvpPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
