#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the leader strengthen window: eleven relic slots, the relic the
// next level uses, the leader's power bonus now and after the step, the costs.
//
// The window can be open twice (over the level-up screen, and again over the
// relics screen reached from it); each panel keeps its own opener here, and
// the controller binds the widgets of the panel a click came from.
class WndLeaderStrengthenPanel : public ScreenPanel {
 public:
  explicit WndLeaderStrengthenPanel(Runtime& rt);

  void InitInfo() override { ItemDescObj = {}; }
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetCurUcid(const Value& ucid) { curUcid_ = ucid.i64(); }
  int64_t GetCurUcid() const { return curUcid_; }
  // Makes the widgets below refer to that panel of this window.
  void Bind(host::ObjRef panel);
  // The opener a panel of this window recorded ("" when unknown).
  std::string PreOpenOf(host::ObjRef panel) const;
  void SetPreOpen(host::ObjRef panel, std::string name);

  std::string m_PreOpenPanel;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  // Relic id -> slot widget, for 4901 to 4911.
  std::map<int64_t, host::ObjRef> Sp_WeaponObjTab;
  host::ObjRef ItemDescObj, Sp_ItemBg;
  host::ObjRef Btn_Close, Btn_MoreWeapons, Btn_Strengthen, Sp_MonsterIconBg, Sp_Icon, Sp_Star, Lbl_WeaponName,
      Lbl_WeaponLv, Lbl_AddBattlePawer, Lbl_NextAddBattlePawer, Grid_Cost, Grid_Weapon;

 private:
  int64_t curUcid_ = 0;
  std::map<uint64_t, std::string> preOpen_;  // by panel handle
};

}  // namespace game
