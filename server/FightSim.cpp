/*
 * Adds a squad of monsters up into one pooled side and plays two sides against each other, one
 * action at a time, into a log of actions. SquadSide builds the player's side from the tables,
 * with SquadBonuses joined in before the averages are taken. SimulateFight copies each side's
 * stats into a Fighter that buffs may change, while the FightSide stays the fixed reference for
 * maximum HP and skills. A buff goes from its table row through Apply into the holder's list, and
 * Expire takes its stat change back. Chance comes from the caller's random source, so the order of
 * draws shapes the outcome.
 */
#include "server/FightSim.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Common/define.h"

#include "server/rules/Draws.h"

namespace server {

namespace {

// Buff types of the buff table.
enum BuffType { kDisarm = 1, kSilence = 2, kPoison = 3, kFocus = 4, kSnare = 5, kAttack = 6, kDefence = 7,
                kSpeed = 8, kCritical = 9, kRegen = 10, kBleed = 11 };

struct HeldBuff {
  int64_t id;
  int type;
  double parameter;
  int turnsLeft;
  int64_t statDelta;  // what a stat buff changed, undone when it ends
};

// A side's changing values during one fight. The side is only pointed to, so it must outlive the
// Fighter.
struct Fighter {
  const FightSide* side;
  int64_t hp, ap, defend, speed, critical;
  std::vector<HeldBuff> buffs;

  bool Has(int type) const {
    return std::any_of(buffs.begin(), buffs.end(), [&](const HeldBuff& b) { return b.type == type; });
  }
  // Null tells Apply and Expire that the buff type changes no stat.
  int64_t* Stat(int type) {
    switch (type) {
      case kAttack: return &ap;
      case kDefence: return &defend;
      case kSpeed: return &speed;
      case kCritical: return &critical;
      default: return nullptr;
    }
  }
};

// Decides who receives a skill's buff: the target if harmful, else the actor. Stat buffs go by
// their sign, so an attack buff of -20 lands on the target and one of +20 stays with the actor.
bool Harmful(const BuffRow& b) {
  switch (b.type) {
    case kDisarm: case kSilence: case kPoison: case kSnare: case kBleed: return true;
    case kAttack: case kDefence: case kSpeed: case kCritical: return b.parameter < 0;
    default: return false;
  }
}

void Apply(Fighter& f, const BuffRow& b) {
  // The same buff again renews its turns instead of stacking.
  for (HeldBuff& h : f.buffs)
    if (h.id == b.id) {
      // Only the turns are renewed; the stat change was made when the buff first landed and must
      // not be added twice.
      h.turnsLeft = b.turns;
      return;
    }
  HeldBuff h{b.id, b.type, b.parameter, b.turns, 0};
  if (int64_t* stat = f.Stat(b.type)) {
    const int64_t before = *stat;
    *stat = std::max<int64_t>(1, before + static_cast<int64_t>(std::llround(b.parameter)));
    // The change is taken after the floor of 1: attack 10 with parameter -30 becomes 1 and stores
    // -9, so ending the buff gives 10 again, not 31.
    h.statDelta = *stat - before;
  }
  f.buffs.push_back(h);
}

// One turn of the holder passes: buffs whose turns are used up end.
void Expire(Fighter& f) {
  for (auto it = f.buffs.begin(); it != f.buffs.end();) {
    if (--it->turnsLeft > 0) {
      ++it;
      continue;
    }
    // Taking back the delta instead of restoring a saved value leaves the changes of other buffs
    // on the same stat in place.
    if (int64_t* stat = f.Stat(it->type)) *stat = std::max<int64_t>(1, *stat - it->statDelta);
    it = f.buffs.erase(it);
  }
}

// Pairs each held buff's id with the number to show for it: a signed tick, a stat change, or 0 for
// the other types. The ticks passed in are sums per type, so two poison buffs both show the joint
// loss.
std::vector<std::pair<int64_t, int64_t>> Shown(const Fighter& f, int64_t tickPoison, int64_t tickRegen,
                                               int64_t tickBleed) {
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const HeldBuff& b : f.buffs) {
    int64_t v = 0;
    if (b.type == kPoison) v = -tickPoison;
    else if (b.type == kBleed) v = -tickBleed;
    else if (b.type == kRegen) v = tickRegen;
    else if (b.type >= kAttack && b.type <= kCritical) v = b.statDelta;
    out.emplace_back(b.id, v);
  }
  return out;
}

// A monster id above 11000 stands for the species 1000 lower when partners are matched.
int64_t Fold(int64_t id) { return id > 11000 ? id - 1000 : id; }

// The empty check matters because all_of is true for an empty list, which would launch a combo
// without partners.
bool ComboLaunched(const SkillRow& combo, const std::set<int64_t>& present) {
  return !combo.combo.empty() &&
         std::all_of(combo.combo.begin(), combo.combo.end(), [&](int64_t p) { return present.count(Fold(p)) != 0; });
}

std::set<int64_t> Present(const std::vector<SquadMember>& squad) {
  std::set<int64_t> present;
  for (const SquadMember& m : squad) present.insert(Fold(m.monsterId));
  return present;
}

}  // namespace

SquadBonus SquadBonuses(const std::vector<SquadMember>& squad, const FightTables& t) {
  SquadBonus b;
  auto add = [&](int64_t id) {
    auto it = t.skills.find(id);
    if (it == t.skills.end()) return;
    b.attack += it->second.addAt;
    b.defend += it->second.addDef;
    b.speed += it->second.addSp;
    b.critical += it->second.addCri;
  };
  const std::set<int64_t> present = Present(squad);
  // Shared by the whole squad, so a combo skill held by two monsters adds its bonus once, while
  // the other kinds add once per holder.
  std::set<int64_t> combos;
  for (const SquadMember& m : squad) {
    const RoleRow* r = t.Role(m.monsterId);
    if (!r) continue;
    std::vector<int64_t> ids(r->skills.begin(), r->skills.end());
    if (m.leader && m.relic > 0) ids.push_back(m.relic);
    for (int64_t id : ids) {
      if (game::IsComboSkill(id)) {
        auto it = t.skills.find(id);
        if (it != t.skills.end() && ComboLaunched(it->second, present) && combos.insert(id).second) add(id);
      } else if (game::IsLeaderSkillId(id) || game::IsNormalSkill(id) || (game::IsAwakenSkill(id) && m.wake >= 1)) {
        add(id);
      }
    }
    if (m.breakUp == game::Max_BreakUp) {
      b.attack += m.breakBonus[0];
      b.defend += m.breakBonus[1];
      b.speed += m.breakBonus[2];
      b.critical += m.breakBonus[3];
    }
  }
  return b;
}

// HP and attack are sums over the squad; defence, speed and critical are divided by the number of
// monsters found in the role table. Monsters without a role row are skipped and do not count in
// that number.
FightSide SquadSide(const std::string& name, const std::vector<SquadMember>& squad, const FightTables& t) {
  FightSide side;
  side.name = name;
  const std::set<int64_t> present = Present(squad);
  double hp = 0, ap = 0, def = 0, spd = 0, crt = 0, growths = 0;
  size_t n = 0;
  for (const SquadMember& m : squad) {
    const RoleRow* role = t.Role(m.monsterId);
    if (!role) continue;
    ++n;
    const int64_t power = t.Power(m.monsterId, m.level, m.cls, m.strong, m.breakUp, m.leader);
    // Attack and defence scale with how far power has grown past the class 1 base: power 300 on
    // base 100 gives growth 3, so an attack column of 20 adds 60. A base of 0 would divide by
    // zero, hence growth 1.
    const double growth = role->base[0] > 0 ? static_cast<double>(power) / role->base[0] : 1;
    growths += growth;
    hp += static_cast<double>(power);
    ap += role->attack * growth;
    def += role->defense * growth;
    spd += role->speed;
    crt += role->critical;
    side.roles.push_back(role->id);
    for (int64_t id : role->skills) {
      auto it = t.skills.find(id);
      if (id == 0 || it == t.skills.end()) continue;
      if (game::IsAwakenSkill(id) && m.wake < 1) continue;  // awakening skills need wake-up
      if (game::IsComboSkill(id) && !ComboLaunched(it->second, present)) continue;
      // Repeats are kept here, unlike in SquadBonuses: a skill held by two monsters is listed
      // twice.
      side.skills.push_back(id);
    }
    if (m.leader && game::IsLeaderSkill(m.relic) && t.skills.count(m.relic)) side.skills.push_back(m.relic);
  }
  // The squad's bonuses join the sums of its monsters' columns: attack and
  // defence at the squad's mean growth, as a monster's own columns grow.
  const SquadBonus b = SquadBonuses(squad, t);
  // An empty squad divides by 1, and its HP and attack are then raised to 1 below.
  const double k = n ? static_cast<double>(n) : 1;
  const double meanGrowth = n ? growths / k : 1;
  ap += b.attack * meanGrowth;
  def += b.defend * meanGrowth;
  spd += b.speed;
  crt += b.critical;
  side.maxhp = std::max<int64_t>(1, std::llround(hp));
  side.ap = std::max<int64_t>(1, std::llround(ap));
  // The bonus is inside the sum when it is divided: defences 30 and 50 with a bonus of 10, all at
  // growth 1, give 90 / 2 = 45.
  side.defend = std::llround(def / k);
  side.speed = std::llround(spd / k);
  side.critical = std::llround(crt / k);
  return side;
}

// The fields are told apart by position alone, so their order must stay. The tick and the two buff
// lists are not part of this text.
std::string FightAction::Text() const {
  auto n = [](int64_t v) { return std::to_string(v); };
  return n(team) + ";" + n(skillId) + ";" + n(damage) + ";" + n(addHp) + ";" + n(hpAttack) + ";" + n(hpDamage) + ";" +
         n(state) + ";" + n(speed) + ";" + n(defend) + ";" + n(critical) + ";" + n(ap) + ";" + n(generateBuff) + ";" +
         n(bspeed) + ";" + n(bdefend) + ";" + n(bcritical) + ";" + n(bap);
}

std::string SideMatrix(const FightSide& s) {
  auto n = [](int64_t v) { return std::to_string(v); };
  return (s.name.empty() ? std::string("-") : s.name) + ";" + n(s.maxhp) + ";" + n(s.speed) + ";" + n(s.defend) +
         ";" + n(s.critical) + ";" + n(s.ap);
}

std::string RolesText(const FightSide& s) {
  std::string out;
  for (int64_t id : s.roles) out += (out.empty() ? "" : ";") + std::to_string(id);
  return out;
}

// Each pass of the loop is one action: the actor's buffs tick, a skill may launch, damage and
// healing are settled, the actor's buffs lose a turn, and the skill's new buff lands. The sides
// then swap, so speed decides who opens but never gives extra turns.
FightResult SimulateFight(const FightSide& ally, const FightSide& enemy, const FightTables& tables,
                          host::RandomSource& rng, int maxActions) {
  Fighter f[2] = {{&ally, std::max<int64_t>(1, ally.maxhp), ally.ap, ally.defend, ally.speed, ally.critical, {}},
                  {&enemy, std::max<int64_t>(1, enemy.maxhp), enemy.ap, enemy.defend, enemy.speed, enemy.critical, {}}};
  FightResult out;
  out.actions.reserve(static_cast<size_t>(maxActions));
  int actor = f[0].speed >= f[1].speed ? 0 : 1;  // the faster side opens; the player on a tie

  for (int n = 0; n < maxActions && f[0].hp > 0 && f[1].hp > 0; ++n, actor = 1 - actor) {
    Fighter& a = f[actor];
    Fighter& t = f[1 - actor];
    const int64_t maxA = std::max<int64_t>(1, a.side->maxhp);
    FightAction act;
    act.team = actor;
    // Both sides' stats are noted before Expire and Apply can change them, for the comparison at
    // the end of the action.
    const int64_t ap0 = a.ap, def0 = a.defend, spd0 = a.speed, cri0 = a.critical;
    const int64_t tap0 = t.ap, tdef0 = t.defend, tspd0 = t.speed, tcri0 = t.critical;

    // Buffs the actor holds tick first.
    int64_t poison = 0, regen = 0, bleed = 0;
    for (const HeldBuff& b : a.buffs) {
      // The parameter is a percentage of maximum HP and its sign is ignored: 5 on 1000 HP makes
      // 50. A tick is at least 1.
      const int64_t amount = std::max<int64_t>(1, std::llround(std::fabs(b.parameter) * maxA / 100.0));
      if (b.type == kPoison) poison += amount;
      if (b.type == kBleed) bleed += amount;
      if (b.type == kRegen) regen += amount;
    }
    if (poison || bleed || regen) {
      const int64_t before = a.hp;
      // Losses and healing are netted before the clamp, so regeneration can save a side: 30 HP
      // with 50 poison and 40 regeneration leaves 20.
      a.hp = std::clamp<int64_t>(a.hp - poison - bleed + regen, 0, maxA);
      act.tick = a.hp - before;
    }
    if (a.hp <= 0) {
      // Fallen to its own poison or bleeding: no attack, and the fight ends.
      act.state = 4;
      act.hpAttack = 0;
      act.hpDamage = t.hp;
      act.abuf = Shown(a, poison, regen, bleed);
      act.bbuf = Shown(t, 0, 0, 0);
      out.actions.push_back(std::move(act));
      break;
    }

    // A skill: one of the side's skills is picked, then its chance decides.
    const SkillRow* skill = nullptr;
    // A silenced side, or one without skills, makes no skill draws and goes straight to a normal
    // attack.
    if (!a.side->skills.empty() && !a.Has(kSilence)) {
      const int64_t pick = PickFrom(a.side->skills, rng);
      auto it = tables.skills.find(pick);
      if (it != tables.skills.end() && rng.Real(0, 100) < it->second.probability) skill = &it->second;
    }

    const double ap = static_cast<double>(std::max<int64_t>(1, a.ap));
    const double def = static_cast<double>(std::max<int64_t>(0, t.defend));
    // Defence softens damage without ever cancelling it: attack 100 deals 100 against defence 0
    // and 50 against defence 100. Attack is held at 1 or more, so the divisor cannot be zero.
    double damage = ap * ap / (ap + def);
    if (skill) {
      act.skillId = skill->id;
      act.state = 3;
      damage *= skill->addAp / 100.0;
    } else {
      // Normal attacks can be dodged (not while snared) and can be critical.
      double dodge = 5 + static_cast<double>(t.speed - a.speed) / 20.0;
      if (a.Has(kFocus)) dodge -= 10;
      if (t.Has(kSnare)) dodge = 0;
      dodge = std::clamp(dodge, 0.0, 30.0);
      const double crit = std::clamp(static_cast<double>(a.critical), 0.0, 75.0);
      if (rng.Real(0, 100) < dodge) {
        act.state = 2;
        damage = 0;
      } else if (rng.Real(0, 100) < crit) {
        act.state = 1;
        damage *= 1.5;
      }
    }
    if (act.state != 2) {
      // A hit that is not dodged deals at least 1, and disarm overrides skill and critical damage
      // alike. The cap at the target's HP comes last, so HP never drops below 0 and the log shows
      // the HP really taken.
      int64_t d = std::max<int64_t>(1, static_cast<int64_t>(std::llround(damage)));
      if (a.Has(kDisarm)) d = 1;  // a disarmed side deals one point
      d = std::min(d, t.hp);
      act.damage = d;
      t.hp -= d;
    }
    if (skill && skill->addHpType != 0 && skill->addHp > 0) {
      // Healing stops at maximum HP: 10 percent of 1000 is 100, but a side at 960 gets 40.
      const int64_t heal = std::min<int64_t>(std::llround(skill->addHp * maxA / 100.0), maxA - a.hp);
      act.addHp = std::max<int64_t>(0, heal);
      a.hp += act.addHp;
    }

    // The actor's buffs are shown as they acted this turn (a buff that ticked
    // and ends now still shows its tick); then one turn of them passes and
    // the skill's buff lands.
    act.abuf = Shown(a, poison, regen, bleed);
    Expire(a);
    // Landing after Expire keeps a buff the actor gives itself from losing a turn at once. No buff
    // lands once the target has fallen.
    if (skill && skill->buff != 0 && t.hp > 0) {
      auto b = tables.buffs.find(skill->buff);
      if (b != tables.buffs.end()) {
        act.generateBuff = b->second.id;
        Fighter& holder = Harmful(b->second) ? t : a;
        Apply(holder, b->second);
        if (&holder == &a) {
          const bool listed = std::any_of(act.abuf.begin(), act.abuf.end(),
                                          [&](const auto& e) { return e.first == b->second.id; });
          // A renewed buff, or one that ended this turn and came back, is already listed. An
          // unlisted one was therefore just appended, which is why back() is the right entry.
          if (!listed) act.abuf.emplace_back(b->second.id, a.buffs.back().statDelta);
        }
      }
    }

    act.hpAttack = a.hp;
    act.hpDamage = t.hp;
    // Reports the new value, not the difference: attack going from 50 to 60 is sent as 60.
    auto changed = [](int64_t now, int64_t before) { return now != before ? now : 0; };
    act.ap = changed(a.ap, ap0);
    act.defend = changed(a.defend, def0);
    act.speed = changed(a.speed, spd0);
    act.critical = changed(a.critical, cri0);
    act.bap = changed(t.ap, tap0);
    act.bdefend = changed(t.defend, tdef0);
    act.bspeed = changed(t.speed, tspd0);
    act.bcritical = changed(t.critical, tcri0);
    act.bbuf = Shown(t, 0, 0, 0);
    out.actions.push_back(std::move(act));
  }

  out.allyHp = f[0].hp;
  out.enemyHp = f[1].hp;
  // At the action limit shares are compared, not points: 400 of 1000 HP beats 450 of 1500, since
  // 0.4 is more than 0.3.
  if (f[1].hp <= 0 && f[0].hp > 0)
    out.resultCode = 0;
  else if (f[0].hp <= 0)
    out.resultCode = 1;
  else  // time is up: the side with the larger share of its HP left wins, the opponent on a tie
    out.resultCode = static_cast<double>(f[0].hp) / std::max<int64_t>(1, ally.maxhp) >
                             static_cast<double>(f[1].hp) / std::max<int64_t>(1, enemy.maxhp)
                         ? 0
                         : 1;
  return out;
}

}  // namespace server
