#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class RankingPvpPanel;

// The ranking ladder: the player's rank, its band's medals and the
// challenges left, the opponents above, a challenge through the battle
// (refused during the 300 s after a lost one, or without challenges left),
// the rules, the world ranking and the medal shop.
class RankingPvpCtrl : public ScreenController {
 public:
  explicit RankingPvpCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  // Wires the buttons, shows the player's figures and builds the rows (the reply of InPVP1).
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override { timer_.Stop(); }

  // Seconds of cooldown left: 300 after the last loss, counting down to 0.
  int64_t CountPvpTime() const;
  void Tick();

 private:
  RankingPvpPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
