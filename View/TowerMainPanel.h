#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "Logic/TowerRules.h"

namespace game {

class BoundReply;

// View of the demon tower screen: its widgets and the screen state the
// other tower parts, the battle and the tower windows read and change in
// place (the tower record, the stamina and the three clocks).
class TowerMainPanel : public ScreenPanel {
 public:
  explicit TowerMainPanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SendTowerIn();
  void SetCurSelFloor(int64_t floor) { CurSelFloor = floor; }

  // A number of the record (0 when there is no record or field).
  int64_t Field(size_t f) const { return TowerInfoTab ? (*TowerInfoTab)[f].i64() : 0; }
  void SetField(size_t f, int64_t v) {
    if (TowerInfoTab) (*TowerInfoTab)[f] = Value(v);
  }

  std::shared_ptr<TowerInfo> TowerInfoTab;
  std::shared_ptr<TowerInfo> PreTowerInfoTab;
  int64_t CurVit = 0;
  int64_t VitTime = 0;
  int64_t EventTime = 0;
  int64_t SoulTime = 0;
  int64_t CurSelFloor = 0;
  int64_t CurSelSoulID = 0;
  int64_t UseSoulSpeederNum = 0;
  bool IsTenClimbTower = false;
  std::array<host::ObjRef, MaxEventNum + 1> SpCardEventObjTab{};  // positions 1 to 8
  host::ObjRef Sp_CardEvent, Sp_ExploreInfoBg;                      // templates
  std::shared_ptr<UserGameData> m_UserGameData;

  host::ObjRef Sp_CurTowerFloorBg, Lbl_CurTowerFloor, Lbl_BeastEaterNum, Btn_BuyBeastEater, Lbl_ClimbTowerVoucherNum,
      Btn_BuyClimbTowerVoucher, Sp_Vit, Lbl_VitNum, Btn_BuyVit, Lbl_Time, Sp_Warning, Lbl_VitRule, Grid_EventList,
      ProBar_Explore, ProBar_Label, Btn_Explore, Btn_Explore_Background, Btn_Explore_Label, Toggle_IsTen, Btn_Reset,
      Btn_TowerBackage, Btn_Auto, Grid_Explore, Sp_BlackBox;

 private:
  void TowerInBack(const BoundReply& r);
};

}  // namespace game
