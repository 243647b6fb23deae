#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Routine.h"

namespace game {

class WndWinningStreakPanel;

// The winning-streak pick: three face-down cards; the picked one turns to
// show the reward the server named, the other two show decoys drawn from the
// streak's reward table, and confirm closes the window. The reward itself
// waits in the gift box.
class WndWinningStreakCtrl : public ScreenController {
 public:
  using Entry = std::pair<std::string, std::string>;  // item id, count

  explicit WndWinningStreakCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override {}

  // The pool of decoys for w wins: the table row of w, or, for a win count
  // without a row, the row of the highest streak step below it (the first
  // step below 1). Entries as (id, count).
  std::vector<Entry> DecoyPool(int64_t wins) const;
  // Up to three different entries of the pool, each drawn evenly from those left.
  std::vector<Entry> DrawDecoys(std::vector<Entry> pool) const;

 private:
  void SetConfirm(bool enabled);
  void ShowFace(host::ObjRef card, const std::string& id, const std::string& count);
  host::Routine Reveal(int picked);
  WndWinningStreakPanel& view_;
};

}  // namespace game
