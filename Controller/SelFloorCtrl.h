#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

class SelFloorPanel;

// The floor picker over the tower screen: every floor of the climb, those up
// to the highest reached to choose, the others locked, each with the
// monsters its devil contracts offer. A choice is handed back to the tower.
class SelFloorCtrl : public ScreenController {
 public:
  explicit SelFloorCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;

 private:
  void ChooseFloor(int64_t floor);
  SelFloorPanel& view_;
};

}  // namespace game
