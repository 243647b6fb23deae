#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the strengthen and wake-up window: the strengthen half (levels,
// power bonus, success rate, costs, the paid sure-success option) and the
// wake-up half (the awakening skill, its bonuses, the costs or the awakened mark).
class WndStrengthenPanel : public ScreenPanel {
 public:
  explicit WndStrengthenPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetCurUcid(const Value& ucid) { curUcid_ = ucid.i64(); }
  int64_t GetCurUcid() const { return curUcid_; }

  bool IsUseHundredPercent = false;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef ItemDescObj, Sp_ItemBg, Sp_AttrInfo;
  host::ObjRef Btn_Close, Btn_HundredPercent, Btn_Strengthen, Btn_WakeUp, Sp_MonsterIconBg, Sp_Icon, Sp_Star, Sp_JI,
      Lbl_Lv, Lbl_NextLv, Lbl_AddBattlePower, Lbl_NextAddBattlePower, Lbl_SuccessRatio, Lbl_NeedItemNum, Grid_Cost,
      Sp_SkillIcon, Lbl_PowerName, Grid_Attr, Sp_WakeUpCostBg, Grid_WakeUpCost, Lbl_WakeUpTrue;

 private:
  int64_t curUcid_ = 0;
};

}  // namespace game
