#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the transfer screen: the target (main) and source (vice) slots,
// which one the next pick fills, and the widgets. Both slots start empty.
class MonsterTransferPanel : public ScreenPanel {
 public:
  static constexpr double TransferCost = 200;
  static constexpr double kFreeDays = 7;

  explicit MonsterTransferPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  bool SelectMonsterTag = true;
  int64_t SelMainUCID = 0;  // target: receives the growth
  int64_t SelViceUCID = 0;  // source: gives it away
  host::ObjRef Sp_AttrLine;  // template
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef Sp_MainPowerBg, Sp_VicePowerBg, Btn_MainSelMonster, Btn_ViceSelMonster, Lbl_Timer, Lbl_Num, Btn_Back,
      Btn_MonsterTransfer;
};

}  // namespace game
