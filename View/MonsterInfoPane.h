#pragma once
// The pane that describes one owned monster: name, level and quality, power,
// break attribute, then four skill slots (a fifth stays empty) or, for the
// leader, the equipped relic; a click on a slot shows that skill, holding the
// combo button lists the partners a combo skill needs.
//
// One component for every screen that shows it (the owned-monster list and
// the formation screen): the host screen owns the widgets and templates,
// says which monster is selected, and routes clicks on "Sp_SkillIconBg..."
// and presses on "Sp_ShowComboTeam" here. The pane sends nothing and
// changes no player state; it reads the squad the player state names active.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ObjRef.h"

namespace game {

class Runtime;

class MonsterInfoPane {
 public:
  static constexpr std::string_view kSlotPrefix = "Sp_SkillIconBg_";
  static constexpr int kSlots = 5;

  // The host's widgets (found by the host under its own paths).
  struct Widgets {
    host::ObjRef Lbl_SelMonsterName, Sp_LvQualityBg, Sp_SMBattlePower, Sp_BreakAttr, Sp_SkillBg, Grid_Skill,
        Lbl_SkillInfo, Lbl_SkillDesc, Lbl_SkillIsOpen, Sp_ShowComboTeam;
  };
  // The host panel's templates.
  struct Templates {
    host::ObjRef Sp_LeaderInfoBg, Sp_SkillIconBg, Pnl_ComboInfo, Sp_ComboChild;
  };
  using Attach = std::function<void(host::ObjRef)>;
  using SelectedUcid = std::function<std::optional<int64_t>()>;

  explicit MonsterInfoPane(Runtime& rt) : rt_(rt) {}

  // The pane's widgets under `base` (the host's "Sp_MonsterInfoBg/"), each
  // found through the host panel's own lookup so a missing one is reported
  // against that panel's template.
  using Find = std::function<host::ObjRef(const std::string& path)>;
  static Widgets FindWidgets(const Find& widget, const std::string& base);

  // A new build of the host: forgets the previous build's objects.
  // click/press attach the host's handlers to a widget; selected gives the
  // UCID the host has selected (for the awakening state).
  void Bind(const Widgets& w, const Templates& t, Attach click, Attach press, SelectedUcid selected);

  void CreateLeaderInfo();
  void CreateSkillChild();
  void ShowSelMonsterInfo(int64_t ucid);
  void ShowSkillInfo(int64_t ucid);
  void ShowSkillDetilInfo(host::ObjRef slot);
  bool GetIsHaveComboMonster(std::string_view skillId) const;
  // The popup of the highlighted combo skill's partners (while the button is held).
  void CreateComboInfo();
  void DestroyComboInfo();

  const std::vector<host::ObjRef>& GetSkillUITab() const { return slots_; }
  void SetSkillUITab(std::vector<host::ObjRef> s) { slots_ = std::move(s); }
  host::ObjRef GetLeaderSkillUI() const { return leader_; }
  void SetLeaderSkillUI(host::ObjRef o) { leader_ = o; }
  host::ObjRef GetCurSelSkill() const { return curSkill_; }
  void SetCurSelSkill(host::ObjRef o) { curSkill_ = o; }
  host::ObjRef GetComboInfoUI() const { return combo_; }
  void SetComboInfoUI(host::ObjRef o) { combo_ = o; }
  const Widgets& GetWidgets() const { return w_; }

 private:
  void SetLabel(host::ObjRef obj, const std::string& text) const;
  void SetSprite(host::ObjRef obj, const std::string& sprite) const;
  void SetActive(host::ObjRef obj, bool on) const;
  host::ObjRef Child(host::ObjRef obj, std::string_view path) const;

  Runtime& rt_;
  Widgets w_;
  Templates t_;
  Attach click_, press_;
  SelectedUcid selected_;
  std::vector<host::ObjRef> slots_;
  host::ObjRef leader_, curSkill_, combo_;
};

}  // namespace game
