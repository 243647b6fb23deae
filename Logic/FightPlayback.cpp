/*
 * Plays a recorded fight one action at a time and passes its steps to a view and an event log.
 * Load() must come first; BattleStart() then enters ExecBattle(), which starts two buff routines
 * for the current action. Each one that finishes adds to buffDone_, and Frame(), called by the
 * owner, starts ReleaseSkill() once both have counted. That leads to PlayAttack() and on to
 * NextBattleIndex(), which returns to ExecBattle() or starts the result overlay. The routines
 * share index_, the 1-based current action, and action_, a serial number that tells a leftover
 * buff routine its action is over.
 */
#include "Logic/FightPlayback.h"

#include <cmath>

#include "Common/functions.h"
#include "Logic/FuncScript.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Blank text and the word "null" both count as no name; surrounding spaces are ignored.
bool Named(const std::string& s) {
  const std::string t = Trim(s);
  return !t.empty() && t != "null";
}

constexpr const char* kTeamError = "team:错误,0是己方,1是敌方-->>";

}  // namespace

// A null view is replaced by the object's own noView_ and a missing lookup by one that finds no
// row, so the code below calls them without checking.
FightPlayback::FightPlayback(host::Scheduler& scheduler, PlaybackTables tables, PlaybackView* view)
    : sched_(scheduler), tables_(std::move(tables)), view_(view ? view : &noView_) {
  if (!tables_.skill) tables_.skill = [](int64_t) { return std::optional<PlaybackSkill>(); };
  if (!tables_.buff) tables_.buff = [](const std::string&) { return std::optional<PlaybackBuff>(); };
  real_ = [](double lo, double) { return lo; };
}

// The routines work on this object's members, so they must stop before the members go.
FightPlayback::~FightPlayback() { sched_.StopOwner(this); }

// Old routines stop before fight_ is replaced, because they read it by index when they resume. The
// shown HP starts at each side's maximum without a call to the view; InitAttribute() writes the
// labels.
void FightPlayback::Load(const BattleFight& fight, std::string allyName) {
  sched_.StopOwner(this);
  fight_ = fight;
  allyName_ = std::move(allyName);
  log_.clear();
  index_ = 1;
  round_ = 1;
  buffDone_ = 0;
  ++action_;
  over_ = clickable_ = started_ = tinted_ = false;
  hpAlly_ = fight_.AllyInitAttribute[BattleSideStats::maxhp].num();
  hpEnemy_ = fight_.EnemyInitAttribute[BattleSideStats::maxhp].num();
}

// Unlike Load(), this keeps the fight, the log and the last shown HP, so they can still be read
// after the screen closes.
void FightPlayback::Close() {
  sched_.StopOwner(this);
  index_ = 1;
  round_ = 1;
  buffDone_ = 0;
  ++action_;
  over_ = clickable_ = started_ = tinted_ = false;
}

void FightPlayback::Log(std::string kind, std::string text) {
  if (logging_) log_.push_back({sched_.Now(), std::move(kind), std::move(text)});
}

// Every routine of this class starts here, because the owner set on it is what lets
// StopOwner(this) find and stop it.
void FightPlayback::Start(host::Routine r, const char* name) {
  host::RoutineOptions o;
  o.owner = this;
  o.name = name;
  sched_.StartRoutine(std::move(r), std::move(o));
}

// Turns the 1-based index_ into a position in BattleTab. Null when the index is outside the list,
// which includes a fight with no actions.
const BattleInfo* FightPlayback::Cur() const {
  if (index_ < 1 || index_ > static_cast<int>(fight_.BattleTab.size())) return nullptr;
  return &fight_.BattleTab[static_cast<size_t>(index_ - 1)];
}

double FightPlayback::Num(size_t field) const {
  const BattleInfo* a = Cur();
  return a ? (*a)[field].num() : 0;
}

// Reads fight_ and the ally name, so Load() must have run. The enemy's name comes from the record
// itself.
void FightPlayback::InitAttribute() {
  const auto& al = fight_.AllyInitAttribute;
  const auto& en = fight_.EnemyInitAttribute;
  view_->SideName(ALLY, allyName_);
  view_->SideName(ENEMY, en[BattleSideStats::name].text());
  for (bool side : {ALLY, ENEMY}) {
    const auto& s = side == ALLY ? al : en;
    view_->HpLabel(side, s[BattleSideStats::maxhp].text());
    view_->SetStat(side, 0, s[BattleSideStats::ap].text());
    view_->SetStat(side, 1, s[BattleSideStats::defend].text());
    view_->SetStat(side, 2, s[BattleSideStats::speed].text());
    view_->SetStat(side, 3, s[BattleSideStats::critical].text());
  }
}

void FightPlayback::BattleStart() {
  started_ = true;
  SetRound();
  ExecBattle();
}

void FightPlayback::SetRound() {
  // Two actions share a round: index 1 gives 1, 2 and 3 give 2, 4 and 5 give 3. NextBattleIndex()
  // calls this before it moves the index, so the label reads 1 during actions 1 and 2, and 2
  // during actions 3 and 4.
  round_ = 1 + static_cast<int>(std::ceil((index_ - 1) / 2.0));
  if (round_ < 1) round_ = 1;
  view_->SetRound(round_);
  Log("round", std::to_string(round_));
}

// The two integer widths match the later reads: SkillOf() takes the skill as int64_t, PlayAttack()
// takes the state as int. Returns the reason as text, or nothing when the action can be played.
std::optional<std::string> FightPlayback::Unplayable(const BattleInfo& a) {
  for (size_t field : {BattleInfo::skillId, BattleInfo::state}) {
    const bool ok = field == BattleInfo::skillId ? host::IntegerOf<int64_t>(a[field].num()).has_value()
                                                 : host::IntegerOf<int>(a[field].num()).has_value();
    if (!ok) return std::string(BattleInfoKey::kFields[field]) + " \"" + a[field].text() + "\" is no integer in range";
  }
  return std::nullopt;
}

int64_t FightPlayback::SkillOf() const { return host::IntegerOf<int64_t>(Num(BattleInfo::skillId)).value_or(0); }

void FightPlayback::ExecBattle() {
  // An action whose skill or outcome is no usable integer (a broken reply) is
  // skipped with a log line; a loop, so that a long run of them costs no stack.
  while (const BattleInfo* bad = Cur()) {
    auto why = Unplayable(*bad);
    if (!why) break;
    view_->Error("fight action " + std::to_string(index_) + " skipped: " + *why);
    Log("bad", std::to_string(index_));
    if (index_ >= ActionCount()) {
      NextBattleIndex();  // it was the last: the fight ends
      return;
    }
    ++index_;
  }
  const BattleInfo* a = Cur();
  if (!a) {  // a fight without actions goes straight to its result
    NextBattleIndex();
    return;
  }
  // The new number and the zeroed count must be in place before AccountBuff() starts the routines
  // that depend on them.
  ++action_;
  buffDone_ = 0;
  Log("action", std::to_string(index_));
  Log("side", SideOf(*a) == ALLY ? "ally" : "enemy");
  AccountBuff(SideOf(*a));
}

// Shows the action's stats and icons, then starts one routine for each buff list. The order of
// kOwn and kOther must match the view's stat numbers 0 to 3.
void FightPlayback::AccountBuff(bool side) {
  const BattleInfo& a = *Cur();
  static constexpr size_t kOwn[4] = {BattleInfo::ap, BattleInfo::defend, BattleInfo::speed, BattleInfo::critical};
  static constexpr size_t kOther[4] = {BattleInfo::bap, BattleInfo::bdefend, BattleInfo::bspeed, BattleInfo::bcritical};
  for (int i = 0; i < 4; ++i) {
    const double own = a[kOwn[i]].num(), other = a[kOther[i]].num();
    // A zero means the action carries no new figure, so the label keeps its old text.
    if (own != 0) view_->SetStat(side, i, host::NumberText(own));
    if (other != 0) view_->SetStat(!side, i, host::NumberText(other));
  }
  view_->HideAttackIcons();
  ShowAllBuff(side);
  const size_t k = static_cast<size_t>(index_ - 1);
  const double hpAttack = a[BattleInfo::hp_attack].num(), addHp = a[BattleInfo::addHp].num();
  // A buff table may be shorter than BattleTab; a missing entry becomes an empty list, whose
  // routine still counts for the gate.
  BuffList la = k < fight_.A_BuffTab.size() ? fight_.A_BuffTab[k] : BuffList{};
  BuffList lb = k < fight_.B_BuffTab.size() ? fight_.B_BuffTab[k] : BuffList{};
  const uint64_t action = action_;
  Start(ShowBuffEffect(side, std::move(la), hpAttack, addHp, action), "BattleCtrl.ShowBuffEffect");
  if (action != action_ || over_) return;  // the first list ended the action at once
  Start(ShowBuffEffect(side, std::move(lb), hpAttack, addHp, action), "BattleCtrl.ShowBuffEffect");
}

// List A belongs to the acting side and list B to the other. The view is called even with no
// icons, so it also hears that a side has none.
void FightPlayback::ShowAllBuff(bool side) {
  const size_t k = static_cast<size_t>(index_ - 1);
  for (bool own : {true, false}) {
    const auto& lists = own ? fight_.A_BuffTab : fight_.B_BuffTab;
    std::vector<std::string> icons;
    if (k < lists.size())
      for (const auto& e : lists[k])
        if (auto row = tables_.buff(e.key); row && Named(row->BuffIcon)) icons.push_back(Trim(row->BuffIcon));
    view_->ShowBuffIcons(own ? side : !side, icons);
  }
}

// True only when the view really played the effect. ReleaseSkill() relies on this to wait for an
// effect only if there is one.
bool FightPlayback::PlayNamedEffect(const std::string& name, bool side) {
  if (!Named(name)) return false;
  const std::string n = Trim(name);
  if (!view_->PlayEffect(n, side)) return false;
  Log("effect", n + (side == ALLY ? "@LeftSkillEffect" : "@RightSkillEffect"));
  return true;
}

// Fill is the share of the starting maximum: 50 of 200 gives 0.25. A maximum of zero gives 0
// instead of a division by zero.
void FightPlayback::ShowHpDisplay(bool side, double value) {
  const auto& s = side == ALLY ? fight_.AllyInitAttribute : fight_.EnemyInitAttribute;
  const double max = s[BattleSideStats::maxhp].num();
  const double fill = max > 0 ? value / max : 0;
  (side == ALLY ? hpAlly_ : hpEnemy_) = value;
  view_->ShowHp(side, value, fill);
  Log("hp", std::string(side == ALLY ? "ally " : "enemy ") + host::NumberText(value) + " " + host::NumberText(fill));
}

// Ticks through one buff list and shows the HP after each entry. The list is taken by value
// because the routine outlives the call that started it.
host::Routine FightPlayback::ShowBuffEffect(bool side, BuffList list, double hpAttack, double addHp,
                                            uint64_t action) {
  double p = 0, r = 0, l = 0;
  for (const auto& e : list) {
    auto row = tables_.buff(e.key);
    if (!row) continue;
    const double v = std::fabs(ReadNumber(e.value));
    if (row->bufftype == Buff_ZD) p += v;
    if (row->bufftype == Buff_HX) r += v;
    if (row->bufftype == Buff_LX) l += v;
  }
  // The record holds only the HP at the end of the action, so the HP before the ticks is worked
  // out backwards. With hpAttack 70, a ZD tick of 20 and addHp 10 it starts at 80, the tick shows
  // 60, and the later heal of 10 arrives at 70.
  double h = hpAttack + p - r + l - addHp;
  for (const auto& e : list) {
    const double v = ReadNumber(e.value);
    if (v == 0) continue;
    if (action != action_) co_return;  // the other list's tick ended this action
    if (auto row = tables_.buff(e.key)) {
      const int64_t type = row->bufftype;
      std::optional<std::string_view> fx;
      // For this range the sign of buffparameter picks between a raise and a cut effect, so a row
      // without the parameter plays none. Other types pass 0, which selects the raise name.
      if (type >= Buff_GJL && type <= Buff_BJ) {
        if (row->buffparameter) fx = FuncScript::BuffEffectOf(type, *row->buffparameter);
      } else {
        fx = FuncScript::BuffEffectOf(type, 0);
      }
      if (fx) PlayNamedEffect(std::string(*fx), side);
      if (type == Buff_ZD || type == Buff_LX) {
        view_->JumpWord(side, "-" + host::NumberText(std::fabs(v)));
        Log("word", "-" + host::NumberText(std::fabs(v)));
        h -= std::fabs(v);
      } else if (type == Buff_HX) {
        view_->JumpWord(side, "+" + host::NumberText(v));
        Log("word", "+" + host::NumberText(v));
        h += std::fabs(v);
      }
    }
    if (h <= 0) {
      // A tick death ends the action here: no further ticks, no attack, and
      // the other list of the same action no longer counts for the gate.
      ShowHpDisplay(side, 0);
      // Frame() opens only at exactly 2. After the last action no ExecBattle() resets the count,
      // so 3 keeps the gate shut.
      buffDone_ = 3;
      ++action_;
      Log("death", std::string(side == ALLY ? "ally" : "enemy"));
      NextBattleIndex();
      co_return;
    }
    ShowHpDisplay(side, h);
    co_await host::WaitSeconds{0.2};
  }
  // An empty list skips this pause and counts straight away.
  if (!list.empty()) co_await host::WaitSeconds{0.5};
  // A routine whose action has ended must not add to the count of the next one.
  if (action == action_) ++buffDone_;
}

// Resetting the count first makes the gate fire once per action, however many frames follow.
void FightPlayback::Frame() {
  if (buffDone_ != 2) return;
  buffDone_ = 0;
  const BattleInfo* a = Cur();
  Log("gate", std::to_string(index_));
  Start(ReleaseSkill(a ? SideOf(*a) : ENEMY), "BattleCtrl.ReleaseSkill");
}

// Shows the skill's tint and attack effect, then hands over to PlayAttack(). A normal attack
// (skill 0) or a skill without a table row goes there with no wait.
host::Routine FightPlayback::ReleaseSkill(bool side) {
  const int64_t skill = SkillOf();
  if (skill != 0) {
    if (auto row = tables_.skill(skill)) {
      const std::string bg = Trim(row->BGColor);
      // Text that gives no usable integer becomes 0, which means no tint.
      const int color = host::IntegerOf<int>(ReadNumber(bg)).value_or(0);
      if (Named(bg) && color != 0) {
        tinted_ = true;
        view_->ShowShadows(false);
        view_->Tint(color);
        Log("tint", bg);
        co_await host::WaitSeconds{0.8};
      }
      if (PlayNamedEffect(row->AtkEffect, side)) co_await host::WaitSeconds{1};
      if (tinted_) {
        view_->TintFade();
        Log("tint", "fade");
        // Runs as a separate routine so the attack does not wait for the shadows to return.
        Start(ShowShadow(), "BattleCtrl.ShowShadow");
      }
    }
  }
  Start(PlayAttack(side), "BattleCtrl.PlayAttack");
}

host::Routine FightPlayback::ShowShadow() {
  co_await host::WaitSeconds{0.8};
  view_->ShowShadows(true);
  Log("shadow", "on");
}

// Guards each outcome step. With a team other than "0" or "1" the step reports the error and does
// nothing, while PlayAttack() carries on with its timing.
bool FightPlayback::TeamOk() {
  const BattleInfo* a = Cur();
  if (!a) return false;
  const std::string t = (*a)[BattleInfo::team].text();
  if (t == "0" || t == "1") return true;
  view_->Error(kTeamError + t + "是什么?");
  return false;
}

void FightPlayback::FuncSkillId() {
  if (!TeamOk()) return;
  const bool side = SideOf(*Cur());
  const int64_t skill = SkillOf();
  std::string text = "普通攻击";
  if (skill != 0) {
    auto row = tables_.skill(skill);
    // An unknown skill or one without a name sends an empty text and leaves the wording to the
    // view.
    text = row && row->hasName ? row->skillname : std::string();
  }
  view_->SkillBanner(side, text);
  Log("banner", text);
}

void FightPlayback::FuncDamage() {
  if (!TeamOk()) return;
  const double dmg = Num(BattleInfo::damage);
  if (dmg == 0) return;
  view_->Shake();
  const std::string w = "-" + host::NumberText(dmg);
  view_->JumpWord(!SideOf(*Cur()), w);
  Log("word", w);
}

void FightPlayback::FuncHp_Damage() {
  if (!TeamOk()) return;
  // The target is the side opposite the actor. This runs even when damage is 0, so the bar follows
  // the record either way.
  ShowHpDisplay(!SideOf(*Cur()), std::max(0.0, Num(BattleInfo::hp_damage)));
}

void FightPlayback::ShowAttackBuff() {
  if (!TeamOk()) return;
  const double id = Num(BattleInfo::generateBuff);
  if (id <= 0) return;
  auto row = tables_.buff((*Cur())[BattleInfo::generateBuff].text());
  if (!row) return;
  const bool side = SideOf(*Cur());
  // A positive parameter puts the icon on the attacker, anything else on the target; a missing one
  // counts as 0. AccountBuff() hides the icons when the next action begins.
  const bool on = row->buffparameter.value_or(0) > 0 ? side : !side;
  view_->AttackIcon(on, row->BuffIcon);
  Log("icon", std::string(on == ALLY ? "ally " : "enemy ") + row->BuffIcon);
}

void FightPlayback::FuncAddHp() {
  if (!TeamOk()) return;
  const double add = Num(BattleInfo::addHp);
  if (add < 0) view_->Error("加血怎么会是负的!");
  if (add <= 0) return;
  const std::string w = "+" + host::NumberText(add);
  view_->JumpWord(SideOf(*Cur()), w);
  Log("word", w);
}

void FightPlayback::FuncHp_Attack() {
  if (!TeamOk()) return;
  // Settles the actor's bar on the recorded final HP, whatever the ticks showed before.
  ShowHpDisplay(SideOf(*Cur()), std::max(0.0, Num(BattleInfo::hp_attack)));
}

// Skill, state and side are fixed at the start, while the Func steps read the action at index_
// when they run. The damage lands after 0.8 s; a push takes the whole routine to 2.1 s, a pull to
// 1.95 s, and no reaction to 1.5 s.
host::Routine FightPlayback::PlayAttack(bool side) {
  const int64_t skill = SkillOf();
  const int state = host::IntegerOf<int>(Num(BattleInfo::state)).value_or(0);
  std::optional<PlaybackSkill> row = skill != 0 ? tables_.skill(skill) : std::nullopt;
  FuncSkillId();
  view_->LungeModels(side, true);
  co_await host::WaitSeconds{0.3};
  view_->LungeQueue(side, true);
  co_await host::WaitSeconds{0.1};
  view_->LungeQueue(side, false);
  co_await host::WaitSeconds{0.2};
  view_->LungeModels(side, false);
  co_await host::WaitSeconds{0.2};
  FuncDamage();
  FuncHp_Damage();
  ShowAttackBuff();
  if (row) PlayNamedEffect(row->DmgEffect, !side);
  const bool target = !side;
  const double d = side == ALLY ? 1 : -1;
  std::optional<Reaction> react;
  bool pull = false;
  if (state == NORMAL_HIT || state == CRITICAL_HIT) {
    PlayNamedEffect("tx_001", target);
    react = Reaction::Push;
  } else if (state == DODGE) {
    view_->DodgeWord(target);
    Log("word", "dodge");
    react = Reaction::Dodge;
  } else if (state == SKILL_HIT && row && row->hasChaos) {
    const std::string c = Trim(row->Chaos);
    // Any other Chaos text leaves react empty, so the formation stays still and both reaction
    // waits are skipped.
    if (c == "null" || (c == "0")) react = Reaction::Push;
    else if (c == "1") react = Reaction::Scatter;
    else if (c == "2") react = Reaction::Pull, pull = true;
  }
  if (react) {
    view_->React(*react, target, d, false);
    Log("react", std::to_string(static_cast<int>(*react)));
    co_await host::WaitSeconds{pull ? 0.15 : 0.3};
    view_->React(*react, target, d, true);
    co_await host::WaitSeconds{0.3};
  }
  co_await host::WaitSeconds{0.2};
  FuncAddHp();
  FuncHp_Attack();
  if (row) PlayNamedEffect(row->RcrEffect, side);
  co_await host::WaitSeconds{0.5};
  NextBattleIndex();
}

// Moves on after an attack or a tick death, and ends the fight when no action follows. over_ keeps
// the overlay from being started twice.
void FightPlayback::NextBattleIndex() {
  SetRound();
  if (index_ + 1 > ActionCount()) {
    view_->Info("战斗结束");
    Log("end", "");
    if (!over_) {
      over_ = true;
      Start(CreateBattleOverUI(), "BattleCtrl.CreateBattleOverUI");
    }
    return;
  }
  ++index_;
  ExecBattle();
}

// Nothing running is cut short. Skipping during action 3 of 9 sets the index to 9: the remaining
// steps show action 9's figures, and NextBattleIndex() then finds the end.
void FightPlayback::SkipToEnd() {
  if (ActionCount() > 0) index_ = ActionCount();
  Log("skip", std::to_string(index_));
}

host::Routine FightPlayback::CreateBattleOverUI() {
  const int result = fight_.BattleResult;
  view_->BuildOverlay(result);
  if (result != BATTLEWIN && result != BATTLELOSE) view_->Error("搞毛啊,战斗除了胜利失败难道还有其他的。");
  Log("overlay", std::to_string(result));
  // For the first second the overlay is visible but OverlayClickable() is still false.
  co_await host::WaitSeconds{1};
  clickable_ = true;
  view_->OverlayClickable();
  Log("clickable", "");
}

}  // namespace game
