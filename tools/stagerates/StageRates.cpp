/*
 * Measures how often a squad of a given power beats a boss, by running many seeded fights, and
 * searches for boss strengths that give the wanted win shares. RoadOf supplies the base figures of
 * the curve, ChapterSpecies the monsters, and WeakestSquad turns a power into a squad.
 * MeasureChapter sends such squads against bosses from the stage tables, GateShareFor and
 * FirstStepFor against bosses built straight from the curve. WinRate counts for all three and
 * starts from the same seed by default, so results repeat and searches compare bosses on equal
 * seeds.
 */
#include "tools/stagerates/StageRates.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "Logic/ExcelManager.h"
#include "host/loop/RandomSource.h"
#include "server/BattleHandlers.h"

namespace stagerates {

namespace {

// Levels start again in each class, so a monster has 30 * 10 = 300 growth states. Next and Back
// must share these caps to stay each other's inverse.
constexpr int64_t kLevelCap = 30, kClassCap = 10;

// The next growth step of a monster: a level, or at the level cap a class.
std::optional<server::SquadMember> Next(server::SquadMember m) {
  if (m.level < kLevelCap) {
    ++m.level;
  } else if (m.cls < kClassCap) {
    ++m.cls;
    // Level 30 of class 1 becomes level 1 of class 2, so WeakestSquad measures the gain of a step
    // and does not assume it is positive.
    m.level = 1;
  } else {
    return std::nullopt;
  }
  return m;
}

// The step before it, or nothing at level 1 of class 1.
std::optional<server::SquadMember> Back(server::SquadMember m) {
  if (m.level > 1) {
    --m.level;
  } else if (m.cls > 1) {
    --m.cls;
    m.level = kLevelCap;
  } else {
    return std::nullopt;
  }
  return m;
}

int64_t PowerOf(const server::FightTables& t, const server::SquadMember& m) {
  return t.Power(m.monsterId, m.level, m.cls, m.strong, m.breakUp, m.leader);
}

server::FightSide SideOf(const server::FightTables& t, const std::vector<server::SquadMember>& squad) {
  return server::SquadSide("-", squad, t);
}

server::FightSide BossAt(const server::FightTables& t, const tablegen::BossStats& b) {
  server::EnemyRow row;
  row.hp = static_cast<double>(b.hp);
  row.atk = static_cast<double>(b.atk);
  row.def = static_cast<double>(b.def);
  row.spd = static_cast<double>(b.spd);
  row.crt = static_cast<double>(b.crt);
  row.skills = {tablegen::kBossSkill};
  return server::EnemySide(row, t, false);
}

}  // namespace

// Zero stands for nothing found yet in both minimums, which works because rows whose first base
// value is not positive are skipped. Without a leader row leaderId stays 0.
Road RoadOf(const server::FightTables& t) {
  Road r;
  for (const auto& [id, row] : t.roles) {
    const double hp = row.base[0];
    if (hp <= 0) continue;
    if (row.leader && (r.leaderPower == 0 || hp < r.leaderPower)) {
      r.leaderPower = hp;
      r.leaderId = id;
    }
    if (!row.leader && (r.monsterPower == 0 || hp < r.monsterPower)) r.monsterPower = hp;
  }
  return r;
}

std::vector<int64_t> ChapterSpecies(const game::ExcelManager& excel, const server::FightTables& t, int chapter,
                                    size_t count) {
  std::vector<int64_t> out;
  for (int c = std::min(chapter, 50); c >= 1 && out.size() < count; --c) {
    const std::string list(excel.GetExcel_Chapter(std::to_string(c), "MonsterList").value_or(""));
    size_t at = 0;
    while (at <= list.size()) {
      // For the last entry find gives npos, which min turns into the list's end; at then becomes
      // size + 1 and ends the loop. An empty list still makes one pass, with id 0.
      const size_t end = std::min(list.find(';', at), list.size());
      const int64_t id = std::atoll(list.substr(at, end - at).c_str());
      const server::RoleRow* r = t.Role(id);
      if (r && !r->leader && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
      at = end + 1;
    }
  }
  if (out.size() > count) out.resize(count);
  return out;
}

int64_t SquadPower(const server::FightTables& t, const std::vector<server::SquadMember>& squad) {
  int64_t sum = 0;
  for (const auto& m : squad) sum += PowerOf(t, m);
  return sum;
}

std::vector<server::SquadMember> WeakestSquad(const server::FightTables& t, int64_t leaderId,
                                              const std::vector<int64_t>& species, double power, size_t maxMembers) {
  std::vector<server::SquadMember> squad;
  server::SquadMember leader;
  leader.monsterId = leaderId;
  leader.leader = true;
  squad.push_back(leader);
  for (int64_t id : species) {
    if (squad.size() >= maxMembers) break;
    server::SquadMember m;
    m.monsterId = id;
    const int64_t with = SquadPower(t, squad) + PowerOf(t, m);
    // A monster that would overshoot the power is passed over, but later ones are still tried,
    // since a cheaper one may fit.
    if (static_cast<double>(with) <= power) squad.push_back(m);
  }
  // Up, the cheapest step first, until the power is reached.
  while (static_cast<double>(SquadPower(t, squad)) < power) {
    size_t best = squad.size();
    int64_t bestGain = 0;
    std::optional<server::SquadMember> bestNext;
    for (size_t i = 0; i < squad.size(); ++i) {
      auto n = Next(squad[i]);
      if (!n) continue;
      const int64_t gain = PowerOf(t, *n) - PowerOf(t, squad[i]);
      // best == squad.size() means no candidate yet, so a first gain of zero or less is accepted
      // too. On equal gains the earlier member is kept.
      if (best == squad.size() || gain < bestGain) best = i, bestGain = gain, bestNext = n;
    }
    // Every member is at the level and class cap: the squad is returned short of the power, and
    // without this exit the loop would not end.
    if (!bestNext) break;
    squad[best] = *bestNext;
  }
  // Back down wherever the power stays reached, the highest grown first.
  for (bool changed = true; changed;) {
    // Say the power wanted is 100, the squad has 90 and the next gains are 3 and then 20: the way
    // up gives 93, then 113. Taking the 3 back leaves 110, still enough. Each accepted step brings
    // a member nearer level 1 of class 1, so the passes come to an end.
    changed = false;
    std::vector<size_t> order(squad.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return std::tie(squad[a].cls, squad[a].level) > std::tie(squad[b].cls, squad[b].level);
    });
    for (size_t i : order) {
      auto b = Back(squad[i]);
      if (!b) continue;
      const server::SquadMember was = squad[i];
      squad[i] = *b;
      if (static_cast<double>(SquadPower(t, squad)) >= power) {
        changed = true;
      } else {
        squad[i] = was;
      }
    }
  }
  return squad;
}

Rate WinRate(const server::FightSide& ally, const server::FightSide& enemy, const server::FightTables& t, int fights,
             uint64_t firstSeed) {
  Rate r;
  // With no fights there is no length to index and the share would divide by zero, so the zeroed
  // Rate is returned.
  if (fights <= 0) return r;
  std::vector<int> lengths;
  lengths.reserve(static_cast<size_t>(fights));
  int wins = 0;
  for (int n = 0; n < fights; ++n) {
    host::RandomSource rng(firstSeed + static_cast<uint64_t>(n));
    const server::FightResult f = server::SimulateFight(ally, enemy, t, rng);
    wins += f.resultCode == 0;
    lengths.push_back(static_cast<int>(f.actions.size()));
  }
  std::sort(lengths.begin(), lengths.end());
  r.wins = static_cast<double>(wins) / fights;
  // With 2000 fights the sorted indexes are 100, 1000 and 1899, leaving 100 fights outside at each
  // end. Below 20 fights size / 20 is 0, which gives the plain minimum and maximum.
  r.shortest = lengths[lengths.size() / 20];
  r.median = lengths[lengths.size() / 2];
  r.longest = lengths[lengths.size() - 1 - lengths.size() / 20];
  return r;
}

server::FightSide Boss(const server::FightTables& t, int64_t stageCode) {
  auto it = t.stages.find(stageCode);
  if (it == t.stages.end()) return {};
  return server::EnemySide(it->second, t, false);
}

ChapterRates MeasureChapter(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights,
                            bool withTracks) {
  const Road road = RoadOf(t);
  const tablegen::StageCurve curve = road.Curve();
  const std::vector<int64_t> species = ChapterSpecies(excel, t, chapter, 4);
  auto squad = [&](double power) { return SideOf(t, WeakestSquad(t, road.leaderId, species, power)); };
  ChapterRates r;
  r.chapter = chapter;
  r.gate = curve.EntryPower(chapter);
  // Chapter 7 gives 700, so its bosses are 711, 715, 725 and 735.
  const int64_t code = chapter * 100;
  const server::FightSide atGate = squad(r.gate), atNext = squad(curve.EntryPower(chapter + 1));
  r.first = WinRate(atGate, Boss(t, code + 11), t, fights);
  r.last = WinRate(atGate, Boss(t, code + 15), t, fights);
  r.lastNext = WinRate(atNext, Boss(t, code + 15), t, fights);
  // WeakestSquad always includes the leader, so for a smaller half it would return a squad
  // stronger than the one asked for.
  r.hasHalf = r.gate / 2 >= road.leaderPower;
  if (r.hasHalf) r.lastHalf = WinRate(squad(r.gate / 2), Boss(t, code + 15), t, fights);
  if (!withTracks) return r;
  if (t.stages.count(code + 25)) r.normal = WinRate(atNext, Boss(t, code + 25), t, fights);
  if (t.stages.count(code + 35)) r.hard = WinRate(squad(curve.EntryPower(chapter + 2)), Boss(t, code + 35), t, fights);
  return r;
}

double GateShareFor(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights) {
  const Road road = RoadOf(t);
  const tablegen::StageCurve curve = road.Curve();
  const std::vector<int64_t> species = ChapterSpecies(excel, t, chapter, 4);
  const double gate = curve.EntryPower(chapter), nextGate = curve.EntryPower(chapter + 1);
  const server::FightSide ally = SideOf(t, WeakestSquad(t, road.leaderId, species, gate));
  const server::FightSide next = SideOf(t, WeakestSquad(t, road.leaderId, species, nextGate));
  auto wins = [&](const server::FightSide& side, double share) {
    return WinRate(side, BossAt(t, curve.StatsAt(gate / share, chapter)), t, fights).wins;
  };
  // A larger share is a weaker boss: the squad's wins rise with it. First the
  // share at which the gate's squad wins a little over half its fights...
  double lo = 0.6, hi = 1.1;
  // Eight halvings narrow the range from 0.5 to about 0.002. A probe that reaches the target moves
  // hi, which is why the steps below start from hi and not from lo.
  for (int i = 0; i < 8; ++i) {
    const double mid = (lo + hi) / 2;
    (wins(ally, mid) < kGateTarget ? lo : hi) = mid;
  }
  // ...then weaker while the next gate's squad wins fewer than its share and
  // the gate's squad stays inside its band.
  double share = hi;
  while (wins(next, share) < kNextTarget && wins(ally, share * 1.005) <= kGateCeiling) share *= 1.005;
  // Where that leaves the next gate's squad short of nine in ten, its band
  // goes first: weaker still in small steps while the gate's stays in its own.
  while (wins(next, share) < kNextFloor && wins(ally, share * 1.0002) <= kGateTop) share *= 1.0002;
  return share;
}

double FirstStepFor(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights) {
  const Road road = RoadOf(t);
  const tablegen::StageCurve curve = road.Curve();
  const server::FightSide ally =
      SideOf(t, WeakestSquad(t, road.leaderId, ChapterSpecies(excel, t, chapter, 4), curve.EntryPower(chapter)));
  const double before = curve.LastEasyPower(chapter - 1);
  auto wins = [&](double step) {
    return WinRate(ally, BossAt(t, curve.StatsAt(before * step, chapter)), t, fights).wins;
  };
  double hi = kRisingStep;
  // The usual step is tried first: if it is won often enough no search is needed, otherwise hi
  // enters the search as a step that fails.
  if (wins(hi) >= kFirstTarget) return hi;
  // A smaller step is a weaker boss: the largest (to 0.001) that is won often enough.
  double lo = 0.5;
  while (hi - lo > 0.001) {
    const double mid = (lo + hi) / 2;
    (wins(mid) >= kFirstTarget ? lo : hi) = mid;
  }
  // Rounds down because lo is the end that moves on a win: 0.9876 becomes 0.987, a slightly weaker
  // boss, while the nearest value, 0.988, would be a stronger one.
  return std::floor(lo * 1000) / 1000;
}

}  // namespace stagerates
