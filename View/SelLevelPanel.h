#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the chapter list: the chapter the idle screen handed over (kept
// until set again), the shared records and the list's widgets.
class SelLevelPanel : public ScreenPanel {
 public:
  explicit SelLevelPanel(Runtime& rt);

  void InitData() override;
  void InitPanel() override;

  void SetCurSelChapter(int64_t c) { chapter_ = c; }
  int64_t GetCurSelChapter() const { return chapter_; }

  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<ChapterList> m_ChapterInfo;
  host::ObjRef Btn_Back, ScrollView_SelLevel, Grid_SelLevel, Lbl_MapName;

 private:
  int64_t chapter_ = 0;
};

}  // namespace game
