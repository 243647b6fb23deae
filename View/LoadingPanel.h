#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the bare loading screen: no widgets and no state. It has no
// destroy hook: the controller destroys the panel object directly.
class LoadingPanel : public ScreenPanel {
 public:
  explicit LoadingPanel(Runtime& rt);
};

}  // namespace game
