#pragma once
#include <cstdint>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the winning-streak card pick: the reward the arena fight named
// (set by its opener), the three cards and the tooltip of a held card.
class WndWinningStreakPanel : public ScreenPanel {
 public:
  explicit WndWinningStreakPanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetWinningStreakID(int64_t id) { id_ = id; }
  void SetWinningStreakNum(int64_t num) { num_ = num; }
  int64_t GetWinningStreakID() const { return id_; }
  int64_t GetWinningStreakNum() const { return num_; }

  std::vector<host::ObjRef> Sp_CardUITab;
  host::ObjRef ItemDescObj;
  host::ObjRef Grid_WinningStreak, Lbl_Desc, Btn_Ture;

 private:
  int64_t id_ = 0, num_ = 0;
};

}  // namespace game
