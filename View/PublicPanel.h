#pragma once
#include <memory>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the shared top and bottom bar: the widgets of the top strip, the
// grid of the six feature buttons and the monster map the head icon reads.
class PublicPanel : public ScreenPanel {
 public:
  explicit PublicPanel(Runtime& rt);

  // Emptied at every build; the controller appends the six buttons in bar order.
  void InitInfo() override { GameFuncObjTab.clear(); }
  void InitData() override;
  void InitPanel() override;
  // Stops the idle clock.
  void OnDestroy() override;

  std::vector<host::ObjRef> GameFuncObjTab;
  // The store's map from UCID to monster, as it stood when the bar was built.
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;

  host::ObjRef Sp_Head, Sp_Vip, Lbl_NickName, Btn_ChangeName, Lbl_BattlePower, Lbl_MonsterExp, Lbl_Diamond,
      Btn_BuyDiamond, Lbl_Gold, Sp_CurLocationlBg, Lbl_CurLocation, Grid_Func;
};

}  // namespace game
