#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the PvP entry: the ladder and arena buttons and the arena period's
// countdown, read from the period start the arena keeps in local storage.
class PvpMainPanel : public ScreenPanel {
 public:
  explicit PvpMainPanel(Runtime& rt);

  void InitInfo() override { ArenaPvpTime.clear(); }
  void InitPanel() override;
  void OnDestroy() override;

  std::string ArenaPvpTime;
  host::ObjRef Btn_RankingPvp, Btn_ArenaPvp, Lbl_Time;
};

}  // namespace game
