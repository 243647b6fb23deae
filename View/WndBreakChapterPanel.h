#pragma once
#include <cstdint>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the chapter-limit window: the chapter it opens (kept until set
// again), the base screen it was opened over, and its widgets.
class WndBreakChapterPanel : public ScreenPanel {
 public:
  explicit WndBreakChapterPanel(Runtime& rt);

  void InitPanel() override;

  void SetNextChapter(int64_t k) { chapter_ = k; }
  int64_t GetNextChapter() const { return chapter_; }

  std::string m_PreOpenPanel;
  host::ObjRef Btn_Close, Btn_GotoNextChapter, Lbl_Title, Lbl_Des, Lbl_CurBattlePower, Lbl_NeedBattlePower, Lbl_01,
      Lbl_02;

 private:
  int64_t chapter_ = 0;
};

}  // namespace game
