#include "View/LoadingPanel.h"

namespace game {

LoadingPanel::LoadingPanel(Runtime& rt) : ScreenPanel(rt, "Loading", /*hasOnDestroy=*/false) {}

}  // namespace game
