#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the ladder's rules window: one row per rank band with its medals.
class WndRankingPvpRulePanel : public ScreenPanel {
 public:
  explicit WndRankingPvpRulePanel(Runtime& rt);

  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Close, Grid_Reward;
};

}  // namespace game
