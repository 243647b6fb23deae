#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

class SelLevelPanel;

// The chapter list: all fifty chapters, the opened ones with their
// difficulty stars, the others with the battle power they need. Choosing an
// opened chapter shows it on the idle screen; the newly opened frontier
// chapter first asks for the chapter-limit break.
class SelLevelCtrl : public ScreenController {
 public:
  static constexpr double kRowSpacing = 100;
  static constexpr int64_t kLastTopChapter = 43;

  explicit SelLevelCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;

  void SelectChapter(int64_t n);

 private:
  SelLevelPanel& view_;
};

}  // namespace game
