#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndBreakChapterPanel;

// The chapter-limit window: before the player first moves into a newly
// opened chapter, the active squad's battle power must reach the chapter's
// threshold and the server must agree (CheckHP); then the idle point moves
// to the chapter's first stage. Too little power leads to the strengthen screen.
class WndBreakChapterCtrl : public ScreenController {
 public:
  explicit WndBreakChapterCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;

 private:
  void GotoNextChapter();
  void OpenStrengthen();
  WndBreakChapterPanel& view_;
};

}  // namespace game
