#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the class-up window: the monster's face, its current and next
// class stars and powers, and the gold and crystal cost.
class WndClassUpPanel : public ScreenPanel {
 public:
  explicit WndClassUpPanel(Runtime& rt);

  void InitInfo() override { ItemDescObj = {}; Sp_ItemBg = {}; }
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // Set by the opener right after Open; kept after the window closes.
  void SetCurUcid(const Value& ucid) { curUcid_ = ucid.i64(); }
  int64_t GetCurUcid() const { return curUcid_; }

  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef ItemDescObj, Sp_ItemBg;
  host::ObjRef Btn_Close, Btn_ClassUp, Sp_MonsterIconBg, Sp_Icon, Sp_Star, Sp_JI, Grid_CurClass, Grid_NextClass,
      Lbl_CurBattlePower, Lbl_NextBattlePower, Grid_Cost;

 private:
  int64_t curUcid_ = 0;
};

}  // namespace game
