#pragma once
// The fight simulator: two sides, each one pool of HP with attack, defence,
// speed and critical rate, take turns until one falls or the action limit is
// reached. The rules are written down in docs/fights.md.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/loop/RandomSource.h"
#include "server/FightTables.h"

namespace server {

struct FightSide {
  std::string name;
  int64_t maxhp = 1, speed = 0, defend = 0, critical = 0, ap = 0;
  std::vector<int64_t> roles;   // monster ids in slot order
  std::vector<int64_t> skills;  // skills this side may launch
};

// One action with the sixteen fields of the reply's action text.
struct FightAction {
  int team = 0;  // 0 the player's side acts, 1 the opponent
  int64_t skillId = 0, damage = 0, addHp = 0, hpAttack = 0, hpDamage = 0;
  int state = 0;
  int64_t speed = 0, defend = 0, critical = 0, ap = 0;  // actor, 0 when unchanged
  int64_t generateBuff = 0;
  int64_t bspeed = 0, bdefend = 0, bcritical = 0, bap = 0;  // target, 0 when unchanged
  int64_t tick = 0;  // HP the actor's own buffs changed before it acted (signed)
  std::vector<std::pair<int64_t, int64_t>> abuf, bbuf;  // buffs held by actor and target, in order of gain
  std::string Text() const;
};

struct FightResult {
  int resultCode = 1;  // 0 the player won, 1 lost
  std::vector<FightAction> actions;
  int64_t allyHp = 0, enemyHp = 0;  // HP left at the end (0 when fallen)
};

inline constexpr int kMaxFightActions = 60;

// One monster of the player's squad, from its stored record.
struct SquadMember {
  int64_t monsterId = 0, level = 1, cls = 1, wake = 0, breakUp = 1, strong = 0;
  bool leader = false;
  int64_t relic = 0;                      // the leader's relic skill id, 0 none
  std::array<double, 4> breakBonus{};     // attack, defence, speed, critical gained by breaking up
};

// The squad's bonus totals, added up as the formation screen's summary adds
// them: the break-up attributes of fully broken monsters and the stat
// additions of the skills that count (each launched combo skill once).
struct SquadBonus {
  double attack = 0, defend = 0, speed = 0, critical = 0;
};
SquadBonus SquadBonuses(const std::vector<SquadMember>& squad, const FightTables& tables);

// The player's side from the squad's monsters (docs/fights.md, "The two sides").
FightSide SquadSide(const std::string& name, const std::vector<SquadMember>& squad, const FightTables& tables);

FightResult SimulateFight(const FightSide& ally, const FightSide& enemy, const FightTables& tables,
                          host::RandomSource& rng, int maxActions = kMaxFightActions);

// The reply's side object and fight object texts, ready to embed.
std::string SideMatrix(const FightSide& side);
std::string RolesText(const FightSide& side);

}  // namespace server
