/*
 * Resolves the widgets of the leader strengthen window and remembers, per panel handle, which
 * screen opened it. The widget fields, Sp_WeaponObjTab and m_PreOpenPanel describe one panel at a
 * time, the one in obj_, and Bind moves them to another. The opener names live in preOpen_, so
 * they outlast such a switch.
 */
#include "View/WndLeaderStrengthenPanel.h"

#include "Controller/WndLeaderStrengthenCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_Bg/";
std::string At(std::string_view path) { return std::string(kBg) + std::string(path); }
// Puts index in the high 32 bits and gen in the low 32: index 3 with gen 2 gives
// 0x0000000300000002. SetPreOpen splits keys by the same layout, so the two must change together.
uint64_t KeyOf(host::ObjRef r) { return (static_cast<uint64_t>(r.index) << 32) | r.gen; }
}  // namespace

WndLeaderStrengthenPanel::WndLeaderStrengthenPanel(Runtime& rt) : ScreenPanel(rt, "WndLeaderStrengthen") {}

void WndLeaderStrengthenPanel::InitData() {
  m_UserGameData = rt_.Data().UserData();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void WndLeaderStrengthenPanel::InitPanel() {
  Btn_Close = Widget(At("Btn_Close"));
  Btn_MoreWeapons = Widget(At("Btn_MoreWeapons"));
  Btn_Strengthen = Widget(At("Btn_Strengthen"));
  Sp_MonsterIconBg = Widget(At("Sp_MonsterIconBg"));
  Sp_Icon = Widget(At("Sp_MonsterIconBg/Sp_Icon"));
  Sp_Star = Widget(At("Sp_MonsterIconBg/Sp_Star"));
  Lbl_WeaponName = Widget(At("Lbl_WeaponName"));
  Lbl_WeaponLv = Widget(At("Lbl_WeaponLv"));
  Lbl_AddBattlePawer = Widget(At("Lbl_AddBattlePawer"));
  Lbl_NextAddBattlePawer = Widget(At("Lbl_NextAddBattlePawer"));
  Grid_Cost = Widget(At("Grid_Cost"));
  Grid_Weapon = Widget(At("Grid_Weapon"));
  m_PreOpenPanel = PreOpenOf(obj_);
}

void WndLeaderStrengthenPanel::Bind(host::ObjRef panel) {
  // A dead handle leaves the earlier binding untouched.
  if (panel == obj_ || !rt_.Host().scene.IsAlive(panel)) return;
  // obj_ has to change first, because InitPanel reads the opener of obj_.
  obj_ = panel;
  InitPanel();
  // The slots are looked up under Grid_Weapon, which InitPanel has just refreshed.
  Sp_WeaponObjTab.clear();
  for (int64_t id = 4901; id <= 4911; ++id)
    Sp_WeaponObjTab[id] = rt_.Host().scene.FindChild(Grid_Weapon, "Sp_Weapon_" + host::NumberText(id));
}

std::string WndLeaderStrengthenPanel::PreOpenOf(host::ObjRef panel) const {
  auto it = preOpen_.find(KeyOf(panel));
  return it == preOpen_.end() ? std::string() : it->second;
}

void WndLeaderStrengthenPanel::SetPreOpen(host::ObjRef panel, std::string name) {
  // Forget panels that are gone.
  for (auto it = preOpen_.begin(); it != preOpen_.end();)
    it = rt_.Host().scene.IsAlive(host::ObjRef{static_cast<uint32_t>(it->first >> 32), static_cast<uint32_t>(it->first)})
             ? std::next(it)
             : preOpen_.erase(it);
  // This stores a copy because the next line may move name away.
  preOpen_[KeyOf(panel)] = name;
  if (panel == obj_) m_PreOpenPanel = std::move(name);
}

void WndLeaderStrengthenPanel::OnDestroy() { rt_.Get<WndLeaderStrengthenCtrl>().Close(); }

}  // namespace game
