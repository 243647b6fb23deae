/*
 * Fills the info pane for one owned monster: name, level, power, break-up attribute and skills.
 * FindWidgets and Bind supply the handles and callbacks, CreateLeaderInfo and CreateSkillChild
 * build the two skill displays from templates, and ShowSelMonsterInfo and ShowSkillInfo fill the
 * pane for a UCID. A slot's object name carries its skill id, which ShowSkillDetilInfo and
 * CreateComboInfo read back, so renaming a slot changes behaviour. curSkill_ is the enlarged slot
 * and decides which skill the combo popup describes.
 */
#include "View/MonsterInfoPane.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SquadRules.h"
#include "View/MonsterGrid.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {

// An absent value, blank text, either spelling of null and anything that reads as the number zero
// all count as unset.
bool IsSet(const Value& v) {
  if (!v.present()) return false;
  const std::string t = Trim(v.text());
  return !t.empty() && t != "null" && t != "Null" && ReadNumber(t) != 0;
}

// The skill id a slot carries in its name ("Sp_SkillIconBg_" and the id).
std::string SlotSkill(const std::string& name) {
  // Only the length is tested, so the name must be a slot's: "Sp_SkillIconBg_204" gives "204", and
  // the bare prefix gives an empty string.
  constexpr size_t n = MonsterInfoPane::kSlotPrefix.size();
  return name.size() > n ? Trim(std::string_view(name).substr(n)) : std::string();
}

}  // namespace

MonsterInfoPane::Widgets MonsterInfoPane::FindWidgets(const Find& widget, const std::string& p) {
  Widgets w;
  w.Lbl_SelMonsterName = widget(p + "Lbl_SelMonsterName");
  w.Sp_LvQualityBg = widget(p + "Sp_LvQualityBg");
  w.Sp_SMBattlePower = widget(p + "Sp_SMBattlePower");
  w.Sp_BreakAttr = widget(p + "Sp_BreakAttr");
  w.Sp_SkillBg = widget(p + "Sp_SkillBg");
  w.Grid_Skill = widget(p + "Sp_SkillBg/Grid_Skill");
  w.Lbl_SkillInfo = widget(p + "Sp_SkillBg/Lbl_SkillInfo");
  w.Lbl_SkillDesc = widget(p + "Sp_SkillBg/Lbl_SkillDesc");
  w.Lbl_SkillIsOpen = widget(p + "Sp_SkillBg/Lbl_SkillIsOpen");
  w.Sp_ShowComboTeam = widget(p + "Sp_SkillBg/Sp_ShowComboTeam");
  // The results are dropped because the pane reaches these labels later through Child, from their
  // parent widgets.
  for (const char* l : {"Sp_LvQualityBg/Label", "Sp_SMBattlePower/Label", "Sp_BreakAttr/Label"}) widget(p + l);
  return w;
}

// Must run before the Create methods, which clone the templates under the widgets kept here. Each
// callback may be empty, as it is tested before use.
void MonsterInfoPane::Bind(const Widgets& w, const Templates& t, Attach click, Attach press, SelectedUcid selected) {
  w_ = w;
  t_ = t;
  click_ = std::move(click);
  press_ = std::move(press);
  selected_ = std::move(selected);
  // Slots, leader block, current skill and popup of an earlier binding are forgotten, not
  // destroyed.
  slots_.clear();
  leader_ = curSkill_ = combo_ = {};
}

host::ObjRef MonsterInfoPane::Child(host::ObjRef obj, std::string_view path) const {
  return rt_.Host().scene.FindChild(obj, path);
}

// An object without a label is skipped, so callers can pass the result of Child untested.
void MonsterInfoPane::SetLabel(host::ObjRef obj, const std::string& text) const {
  if (auto* l = rt_.Host().scene.Get<host::Label>(obj)) l->text = text;
}

void MonsterInfoPane::SetSprite(host::ObjRef obj, const std::string& sprite) const {
  if (auto* s = rt_.Host().scene.Get<host::Sprite>(obj)) s->spriteName = sprite;
}

void MonsterInfoPane::SetActive(host::ObjRef obj, bool on) const { rt_.Host().scene.SetActive(obj, on); }

// Starts the leader block in its empty look, with the "none" marks on and the icons off. When
// cloning fails leader_ keeps its old value, which is null after Bind.
void MonsterInfoPane::CreateLeaderInfo() {
  auto& scene = rt_.Host().scene;
  host::ObjRef v = newobject(scene, t_.Sp_LeaderInfoBg, w_.Sp_SkillBg);
  if (v.IsNull()) return;
  scene.SetName(v, "Sp_LeaderInfoBg");
  SetActive(Child(v, "Sp_SkillIconBg/Sp_Icon"), false);
  SetActive(Child(v, "Sp_SkillIconBg/Sp_None"), true);
  SetLabel(Child(v, "Lbl_ClickChange"), "");
  SetActive(Child(v, "Sp_Shapeshift/Sp_Icon"), false);
  SetActive(Child(v, "Sp_Shapeshift/Sp_None"), true);
  leader_ = v;
}

// Builds up to kSlots empty slots. A failed clone ends the loop early, so slots_ can be shorter
// than kSlots and users of it must check its size.
void MonsterInfoPane::CreateSkillChild() {
  auto& scene = rt_.Host().scene;
  slots_.clear();
  for (int i = 0; i < kSlots; ++i) {
    host::ObjRef s = newobject(scene, t_.Sp_SkillIconBg, w_.Grid_Skill);
    if (s.IsNull()) return;
    // The "0" stands for no skill: ShowSkillDetilInfo ignores a slot whose id reads as zero.
    scene.SetName(s, std::string(kSlotPrefix) + "0");
    SetActive(Child(s, "Sp_Icon"), false);
    SetActive(Child(s, "Sp_None"), true);
    SetActive(Child(s, "Lbl_Combo"), false);
    slots_.push_back(s);
  }
  scene.Reposition(w_.Grid_Skill);
}

// Fills everything but the skills. A missing monster map, an unknown UCID or an empty entry leaves
// the pane as it was.
void MonsterInfoPane::ShowSelMonsterInfo(int64_t ucid) {
  auto& data = rt_.Data();
  auto dic = data.MonsterDic();
  if (!dic) return;
  auto it = dic->find(ucid);
  if (it == dic->end() || !it->second) return;
  const UserMonster& m = *it->second;
  const auto& excel = rt_.Excel();
  const std::string id = m[UserMonster::MonsterID].text();

  if (auto name = excel.GetExcel_role(id, "MonsterName")) SetLabel(w_.Lbl_SelMonsterName, Bold(*name));
  if (auto q = excel.GetExcel_role(id, "Quality")) {
    const FuncScript::QualityInfo* info = FuncScript::QualityInfoOf(host::ToInt64(*q));
    // A quality without an info entry adds no name, so level 30 shows just "Lv30".
    SetLabel(Child(w_.Sp_LvQualityBg, "Label"),
             Bold("Lv" + m[UserMonster::MonsterLevel].text() + std::string(info ? info->name : "")));
  }
  SetLabel(Child(w_.Sp_SMBattlePower, "Label"), Bold(data.GetBattlePower(ucid)));

  auto& scene = rt_.Host().scene;
  auto* sprite = scene.Get<host::Sprite>(w_.Sp_BreakAttr);
  if (auto br = data.GetMaxBreakUpInfo(ucid)) {
    SetLabel(Child(w_.Sp_BreakAttr, "Label"), Bold(br->value.text()));
    if (sprite) {
      sprite->enabled = true;
      sprite->spriteName = std::string(br->icon);
      // The image name has to be set first, because the widget takes its size from the image it
      // currently shows.
      sprite->MakePixelPerfect();
      // The icon is opaque only at the full break-up level and faded to 0.3 below it.
      sprite->color.a = m[UserMonster::BreakUp].num() == Max_BreakUp ? 1.0 : 0.3;
    }
  } else {
    // Without break-up data both the text and the icon are cleared, so nothing of the previously
    // shown monster remains.
    SetLabel(Child(w_.Sp_BreakAttr, "Label"), "");
    if (sprite) sprite->enabled = false;
  }
}

// Switches between two layouts: a leader shows the weapon block and one skill text, any other
// monster shows the skill slots. Both layouts write to the same two skill labels.
void MonsterInfoPane::ShowSkillInfo(int64_t ucid) {
  auto dic = rt_.Data().MonsterDic();
  if (!dic) return;
  auto it = dic->find(ucid);
  if (it == dic->end() || !it->second) return;
  const UserMonster& m = *it->second;
  const auto& excel = rt_.Excel();

  // This branch returns before the slots are touched, so they stay hidden with the names of the
  // last ordinary monster.
  if (m[UserMonster::IsLeader].num() == 1) {
    SetActive(leader_, true);
    SetActive(w_.Grid_Skill, false);
    SetActive(w_.Lbl_SkillIsOpen, false);
    SetActive(w_.Sp_ShowComboTeam, false);
    // One id serves two tables: the skill table gives the skill's name and description, the item
    // table the weapon's name and icon.
    const Value relic = m[UserMonster::LeaderSkillID];
    host::ObjRef frame = Child(leader_, "Sp_SkillIconBg");
    if (IsSet(relic)) {
      const std::string r = Trim(relic.text());
      SetSprite(frame, "Common_Quality_5");
      SetLabel(w_.Lbl_SkillInfo, Bold(std::string(FuncScript::GetSkillTypeName(std::string_view(r))) + ":" +
                                      Squads::CellText(excel.GetExcel_skill(r, "skillname"))));
      SetLabel(w_.Lbl_SkillDesc, Bold(Squads::CellText(excel.GetExcel_skill(r, "Skilldetel"))));
      SetLabel(Child(leader_, "Sp_WeaponBg/Lbl_WeaponName"), Bold(Squads::CellText(excel.GetExcel_GameProp(r, "ItemName"))));
      SetSprite(Child(frame, "Sp_Icon"), Squads::CellText(excel.GetExcel_GameProp(r, "ItemIcon")));
      SetActive(Child(frame, "Sp_Icon"), true);
      SetActive(Child(frame, "Sp_None"), false);
    } else {
      // The empty case undoes each thing the other branch sets, since the same block is reused
      // from leader to leader.
      SetSprite(frame, "Common_BG_10");
      SetLabel(Child(leader_, "Sp_WeaponBg/Lbl_WeaponName"), Bold(StrDefin::NO_WEAPON));
      SetLabel(w_.Lbl_SkillInfo, Bold(StrDefin::NO_WEAPON));
      SetLabel(w_.Lbl_SkillDesc, Bold(StrDefin::NO_LEADER_SKILL));
      SetActive(Child(frame, "Sp_Icon"), false);
      SetActive(Child(frame, "Sp_None"), true);
    }
    return;
  }

  SetActive(leader_, false);
  SetActive(w_.Grid_Skill, true);
  auto& scene = rt_.Host().scene;
  const std::string id = m[UserMonster::MonsterID].text();
  static constexpr const char* kCols[] = {"Skill1", "Skill2", "Skill3", "Skill4"};
  // Bounded by the slots that were really built as well as by the four skill columns.
  for (size_t i = 0; i < 4 && i < slots_.size(); ++i) {
    host::ObjRef s = slots_[i];
    const Value skill(Squads::CellText(excel.GetExcel_role(id, kCols[i])));
    host::ObjRef icon = Child(s, "Sp_Icon");
    if (IsSet(skill)) {
      SetSprite(icon, Squads::CellText(excel.GetExcel_skill(Trim(skill.text()), "SkillIcon")));
      SetActive(icon, true);
      SetActive(Child(s, "Sp_None"), false);
      SetActive(Child(s, "Lbl_Combo"), IsComboSkill(skill.i64()));
    } else {
      SetSprite(icon, "");
      SetActive(icon, false);
      SetActive(Child(s, "Sp_None"), true);
      SetActive(Child(s, "Lbl_Combo"), false);
    }
    // Renamed for empty skills too, so a slot never keeps the id of the monster shown before. This
    // must happen before ShowSkillDetilInfo reads the name of the first slot below.
    scene.SetName(s, std::string(kSlotPrefix) + skill.text());
    if (click_) click_(s);
  }
  if (!slots_.empty()) ShowSkillDetilInfo(slots_[0]);
}

// Takes the skill from the slot's name, writes its texts, sets the extra line by skill kind and
// moves the enlargement to this slot.
void MonsterInfoPane::ShowSkillDetilInfo(host::ObjRef slot) {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  const std::string name = scene.GetName(slot).value_or("");
  const std::string id = SlotSkill(name);
  // A slot without a usable id is ignored: the texts and the enlarged slot stay as they were.
  if (id.empty() || id == "null" || id == "Null" || ReadNumber(id) == 0) return;
  const auto& excel = rt_.Excel();
  SetLabel(w_.Lbl_SkillInfo, Bold(Squads::CellText(excel.GetExcel_skill(id, "skillname"))));
  SetLabel(w_.Lbl_SkillDesc, Bold(Squads::CellText(excel.GetExcel_skill(id, "Skilldetel"))));
  const auto k = host::ToInt64(id);
  // The order matters: combo is tested first, and the normal branch excludes leader ids so that
  // they reach the last test. Combo and awaken skills use the same label for their state, and only
  // a combo offers the team button.
  if (IsComboSkill(k)) {
    SetActive(w_.Lbl_SkillIsOpen, true);
    SetLabel(w_.Lbl_SkillIsOpen, Bold(GetIsHaveComboMonster(id) ? StrDefin::YES_LAUNCH : StrDefin::NO_LAUNCH));
    SetActive(w_.Sp_ShowComboTeam, true);
    if (press_) press_(w_.Sp_ShowComboTeam);
  } else if (IsNormalSkill(k) && !IsLeaderSkillId(k)) {
    SetActive(w_.Lbl_SkillIsOpen, false);
    SetActive(w_.Sp_ShowComboTeam, false);
  } else if (IsAwakenSkill(k)) {
    // Stays false when no monster is selected or the selected one is not in the map, so the label
    // then reads as not awakened.
    bool woke = false;
    if (auto ucid = selected_ ? selected_() : std::nullopt)
      if (auto dic = rt_.Data().MonsterDic(); dic)
        if (auto it = dic->find(*ucid); it != dic->end() && it->second)
          woke = (*it->second)[UserMonster::WakeUpLevel].num() == 1;
    SetActive(w_.Lbl_SkillIsOpen, true);
    SetLabel(w_.Lbl_SkillIsOpen, Bold(woke ? StrDefin::YES_WAKEUP : StrDefin::NO_WAKEUP));
    SetActive(w_.Sp_ShowComboTeam, false);
  } else if (IsLeaderSkillId(k)) {
    h.log.Info("MonsterInfoPane: leader skill " + id + " in a skill slot");
  }

  // Compares the names as they are now. After a refill, a first slot that was already enlarged
  // matches itself and stays grown, while an enlarged third slot with another skill shrinks as the
  // first one grows.
  if (!curSkill_.IsNull() && scene.IsAlive(curSkill_) && scene.GetName(curSkill_).value_or("") == name) return;
  // Shrinks the old slot before curSkill_ is overwritten, as that is its only handle here.
  if (scene.IsAlive(curSkill_)) scene.PlayReverse(curSkill_, host::TweenKind::Scale);
  curSkill_ = slot;
  MonsterGrid::ScaleUp(scene, slot);
}

bool MonsterInfoPane::GetIsHaveComboMonster(std::string_view skillId) const {
  auto& data = rt_.Data();
  const ValueList* squad = data.GetCurEmbattle();
  auto dic = data.MonsterDic();
  // A missing squad or map counts as empty. Named constants let both conditionals yield
  // references, so neither container is copied.
  static const ValueList kEmpty;
  static const MonsterMap kNone;
  return Squads::ComboLaunched(rt_.Excel(), squad ? *squad : kEmpty, dic ? *dic : kNone, skillId);
}

// Builds the popup listing the partners of the enlarged slot's combo skill, each with its
// role-table look and whether it is in the squad, merely owned or not owned.
void MonsterInfoPane::CreateComboInfo() {
  auto& scene = rt_.Host().scene;
  // Removes the previous popup first, so at most one is tracked at a time.
  DestroyComboInfo();
  host::ObjRef popup = newobject(scene, t_.Pnl_ComboInfo, w_.Sp_SkillBg);
  if (popup.IsNull()) return;
  scene.SetName(popup, "Sp_ComboInfoBg");
  // Stored before the checks below, so that a popup left without partners can still be removed by
  // DestroyComboInfo.
  combo_ = popup;
  if (curSkill_.IsNull() || !scene.IsAlive(curSkill_)) return;
  // "Sp_SkillIconBg_204" splits into "Sp", "SkillIconBg" and "204", so the id is the third field.
  // Another underscore in the slot prefix would shift it.
  const std::vector<std::string> fields = FormatTab(scene.GetName(curSkill_).value_or(""), '_');
  const std::string id = fields.size() >= 3 ? fields[2] : std::string();
  if (ReadNumber(id) <= 0) return;
  const auto& excel = rt_.Excel();
  const Value combo(Squads::CellText(excel.GetExcel_skill(id, "combo")));
  if (!IsSet(combo)) return;
  const std::vector<std::string> partners = FormatTab(combo.text(), ',');
  host::ObjRef bg = Child(popup, "Sp_ComboInfoBg");
  if (auto* s = scene.Get<host::Sprite>(bg)) {
    s->width = 395;
    // Partners sit two to a row: 3 partners need 2 rows, giving 80 * 2 + 12 = 172. The cast keeps
    // the half that integer division would drop, which would give 92.
    s->height = 80 * std::ceil(static_cast<double>(partners.size()) / 2) + 12;
  }
  host::ObjRef grid = Child(bg, "Grid_Combo");
  auto& data = rt_.Data();
  for (const std::string& p : partners) {
    host::ObjRef c = newobject(scene, t_.Sp_ComboChild, grid);
    // Stops adding partners but still reaches Reposition, so those already made are laid out.
    if (c.IsNull()) break;
    scene.SetName(c, "Sp_ComboChild");
    const std::string pid = Trim(p);
    const int64_t q = std::min<int64_t>(Squads::CellI64(excel.GetExcel_role(pid, "Quality")), 5);
    SetSprite(c, "Common_Quality_" + std::to_string(q));
    SetSprite(Child(c, "Sp_Icon"), Squads::CellText(excel.GetExcel_role(pid, "MonsterIcon")));
    SetLabel(Child(c, "Lbl_MonsterName"), Bold(Squads::CellText(excel.GetExcel_role(pid, "MonsterName"))) + "x1");
    SetActive(Child(c, "Sp_FlashGold"), Squads::CellNum(excel.GetExcel_role(pid, "MonsterFlash")) == 1);
    const int64_t species = host::ToInt64(pid);
    host::ObjRef state = Child(c, "Sp_State");
    // Tested from the strongest state down: owned and in the squad, then owned, then neither. Only
    // the first shows a count, the number of that species in the squad; the others blank it.
    if (data.IsHaveMonster(species) && data.IsEmbattleMonster(species)) {
      SetSprite(state, "Common_State_1");
      SetLabel(Child(state, "Lbl_State"), Bold(StrDefin::YES_EMBATTLE));
      SetLabel(Child(state, "Lbl_Num"), Bold(data.CountEmbattleMonster(species)));
    } else if (data.IsHaveMonster(species)) {
      SetSprite(state, "Common_State_2");
      SetLabel(Child(state, "Lbl_State"), Bold(StrDefin::NO_EMBATTLE));
      SetLabel(Child(state, "Lbl_Num"), "");
    } else {
      SetSprite(state, "Common_State_3");
      SetLabel(Child(state, "Lbl_State"), Bold(StrDefin::NO_SUMMON));
      SetLabel(Child(state, "Lbl_Num"), "");
    }
  }
  // Runs once after the loop, when all the children that need placing exist.
  scene.Reposition(grid);
}

void MonsterInfoPane::DestroyComboInfo() {
  destroy(rt_.Host().scene, combo_);
  // Emptied so that a later call does not reach the destroyed popup.
  combo_ = {};
}

}  // namespace game
