#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the best-drop window: the chapter and difficulty it shows (kept
// until set again) and its two grids.
class WndBestDropPanel : public ScreenPanel {
 public:
  explicit WndBestDropPanel(Runtime& rt);

  void InitPanel() override;

  void SetCurChapter(int64_t c) { chapter_ = c; }
  int64_t GetCurChapter() const { return chapter_; }
  void SetCurDiff(int64_t d) { diff_ = d; }
  int64_t GetCurDiff() const { return diff_; }

  host::ObjRef Grid_Pass, Grid_Quality, Btn_Close;

 private:
  int64_t chapter_ = 0, diff_ = 0;
};

}  // namespace game
