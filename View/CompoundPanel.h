#pragma once
#include <cstdint>
#include <memory>

#include "Logic/FusionRules.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the fusion screen: which slot the next pick fills, the two chosen
// monsters, the result the recipe search found, the animation overlay and the
// screen's widgets.
class CompoundPanel : public ScreenPanel {
 public:
  static constexpr double RebateExp = kRebateExp;

  explicit CompoundPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // Called by the preview window after a successful fusion.
  void PlayCompoundAnimation(int64_t ucid);
  // Called when the player comes back from the new monster's details.
  void ClearCompound();

  bool SelectMonsterTag = true;
  int64_t SelMainUCID = 0;
  int64_t SelViceUCID = 0;
  int64_t CurEndLookMonsterID = 0;
  double CurEndLookCost = 0;
  int64_t SendID = -1;
  host::ObjRef m_CompoundAnimationObj;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef Sp_CompoundBg, Btn_Back, Btn_AddMainMonster, Btn_AddViceMonster, Btn_EndLook, Btn_Compount, Btn_Recipe,
      Lbl_CostSoul, Lbl_GetExp, Label_SNUM;
};

}  // namespace game
