#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the break-up window: the monster, its progress towards break-up 9,
// its bonus attribute, the HP bonus of its level and the crystal cost.
class WndBreakUpPanel : public ScreenPanel {
 public:
  static constexpr int64_t NeedItem = 4018;
  static constexpr int64_t NeedNum = 5;

  explicit WndBreakUpPanel(Runtime& rt);

  void InitInfo() override { ItemDescObj = {}; }
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetCurUcid(const Value& ucid) { curUcid_ = ucid.i64(); }
  int64_t GetCurUcid() const { return curUcid_; }

  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef ItemDescObj;
  host::ObjRef Btn_Close, Btn_BreakUp, Sp_MonsterIconBg, Sp_Icon, Sp_Star, Sp_JI, ProBar_Complete, Sp_AddAttr,
      Lbl_AddAttr, Sp_Lock, Lbl_AddBattlePower, Sp_ItemBg, Sp_ItemIcon, Lbl_ItemNum;

 private:
  int64_t curUcid_ = 0;
};

}  // namespace game
