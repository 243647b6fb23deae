#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the floor picker: the highest floor that may be chosen and the
// floor shown now (both handed over by the tower screen and kept after the
// picker closes), its row templates and widgets.
class SelFloorPanel : public ScreenPanel {
 public:
  explicit SelFloorPanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;

  void SetAchieveFloor(int64_t floor);
  void SetCurSelFloor(int64_t floor);
  int64_t GetAchieveFloor() const { return achieveFloor_; }
  int64_t GetCurSelFloor() const { return curSelFloor_; }

  host::ObjRef Btn_SelFloor, Sp_MonsterBg;  // row and monster templates
  host::ObjRef Btn_Back, ScrollView_SelFloor, Grid_SelFloor, Lbl_MapName;

 private:
  int64_t achieveFloor_ = 0;
  int64_t curSelFloor_ = 0;
};

}  // namespace game
