#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the bag: the three tab grids with their slot objects (the idle
// grid's last slot is always the lock slot), the selected tab and slot, the
// detail pane and the references to the shared player record and roster.
class WndPackagePanel : public ScreenPanel {
 public:
  explicit WndPackagePanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Close, Btn_Use, Tab_IdlePackage, Tab_ResPackage, Tab_TowerPackage;
  host::ObjRef ScrollView_IdlePackage, ScrollView_ResPackage, ScrollView_TowerPackage;
  host::ObjRef Grid_IdlePackage, Grid_ResPackage, Grid_TowerPackage;
  host::ObjRef Sp_SelItem, Sp_SelIcon, Lbl_ItemName, Lbl_ItemDestails, Pnl_GetItem;
  host::ObjRef Sp_ItemChild, Sp_GetItemInfo;  // templates (fetched by the controller)

  std::vector<host::ObjRef> IdleItemObjTab, ResItemObjTab, TowerItemObjTab;
  int CurSelTabIndex = 1;
  size_t SelectItemIndex = 1;
  host::ObjRef CurSelItem;

  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
};

}  // namespace game
