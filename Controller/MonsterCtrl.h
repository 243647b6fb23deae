#pragma once
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class MonsterPanel;

// The monster hub: six menu buttons, one per monster screen, with a red
// point on the formation button while the active squad has room. It sends
// nothing and keeps nothing: every return to it builds it afresh (it clears
// the stack), so the red point reflects what the formation screen changed.
class MonsterCtrl : public ScreenController {
 public:
  explicit MonsterCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;

  void CreateBottomChild();
  void SetMonsterListPointOnMonster();

 private:
  MonsterPanel& view_;
};

}  // namespace game
