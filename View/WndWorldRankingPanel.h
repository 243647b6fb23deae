#pragma once
#include <vector>

#include "Logic/Competitor.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the world ranking window: the list the server sends, held while
// the window is open.
class WndWorldRankingPanel : public ScreenPanel {
 public:
  explicit WndWorldRankingPanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override { competitorsTab.clear(); }
  void InitPanel() override;
  void OnDestroy() override;

  std::vector<Competitor> competitorsTab;
  host::ObjRef Btn_Close, Grid_Ranking;

 private:
  void PVPRankBack(const BoundReply& r);
};

}  // namespace game
