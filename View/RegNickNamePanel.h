#pragma once
#include "Logic/ExcelManager.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the role-creation screen: the leader carousel's stage with its two
// arrows, the nickname input and the start button; "ShowRole" is the empty
// holder template that carries a leader model.
class RegNickNamePanel : public ScreenPanel {
 public:
  explicit RegNickNamePanel(Runtime& rt);

  void InitPanel() override;
  // Resets the carousel (the controller's Close).
  void OnDestroy() override;

  // The leader rows of the monster table (Leader = 1), by row key.
  ExcelRowMap GetLeaderTab() const;

  host::ObjRef Btn_Left, Btn_Right, Sp_SelRoleBg, Ipt_Name, Btn_StartGame;
  host::ObjRef ShowRole;  // template, fetched by the controller
};

}  // namespace game
