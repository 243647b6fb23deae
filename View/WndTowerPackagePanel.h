#pragma once
#include <cstddef>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the standalone tower bag: 30 cells of tower items (rice rolls
// first), the selected item's details and its use button.
class WndTowerPackagePanel : public ScreenPanel {
 public:
  explicit WndTowerPackagePanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Close, Btn_Use, ScrollView_TowerPackage, Grid_TowerPackage, Sp_SelItem, Sp_Icon, Lbl_ItemName,
      Lbl_ItemDestails;
  host::ObjRef Sp_ItemChild;  // cell template, fetched by the controller
  std::vector<host::ObjRef> TowerItemObjTab;
  host::ObjRef CurSelItem;
  size_t SelectItemIndex = 1;
};

}  // namespace game
