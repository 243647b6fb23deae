#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndWorldRankingPanel;

// The world ranking window: the top of the ladder as the server lists it,
// each entry with its rank badge, head, figure and its band's medals.
class WndWorldRankingCtrl : public ScreenController {
 public:
  explicit WndWorldRankingCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  // Builds the rows (the reply of PVPRank).
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

 private:
  WndWorldRankingPanel& view_;
};

}  // namespace game
