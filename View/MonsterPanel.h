#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the monster hub: the menu grid, nothing else; no state kept
// between openings.
class MonsterPanel : public ScreenPanel {
 public:
  explicit MonsterPanel(Runtime& rt);

  void InitInfo() override { Btn_MonsterFunc = {}; }
  void InitPanel() override;

  host::ObjRef Btn_MonsterFunc;  // template
  host::ObjRef Grid_MonsterFunc;
};

}  // namespace game
