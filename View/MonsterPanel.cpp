/*
 * Names the hub's screen to the base class and finds its menu grid.
 */
#include "View/MonsterPanel.h"

#include "Logic/Runtime.h"

namespace game {

MonsterPanel::MonsterPanel(Runtime& rt) : ScreenPanel(rt, "Monster") {}

void MonsterPanel::InitPanel() { Grid_MonsterFunc = Widget("Anchor_Center/Panel/Grid_MonsterFunc"); }

}  // namespace game
