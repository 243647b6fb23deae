#pragma once
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the boss tips window over the idle screen: the stage boss with its
// frame, icon and gold-flash mark, name and power, the difficulty stars, the
// boss's specialty and weakness, and the reward row.
class WndBattleTipsPanel : public ScreenPanel {
 public:
  explicit WndBattleTipsPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  std::shared_ptr<CurIdlePonit> m_CurIdlePonit;
  host::ObjRef Btn_Close, Btn_Ture, Sp_MonsterIcon, Sp_Icon, Sp_FlashGold, Lbl_Name, Lbl_BattlePower, Grid_DiffStar,
      Lbl_Specialty, Lbl_Weakness, Grid_Reward;
  // The reward cell template (fetched by the controller) and the tooltip of the pressed cell.
  host::ObjRef Sp_ItemBg;
  host::ObjRef ItemDescObj;
};

}  // namespace game
