#pragma once
// Win rates of the idle road's boss fights, measured with the local server's
// fight simulator over seeded fights: the squads a chapter's gate lets in
// against its bosses. The stage curve (tools/tablegen/StageCurve.h) is tuned
// with it, the stage curve test asserts its bands and docs/fights.md carries
// its table.
#include <cstdint>
#include <vector>

#include "server/FightSim.h"
#include "server/FightTables.h"
#include "tools/tablegen/StageCurve.h"

namespace game {
class ExcelManager;
}

namespace stagerates {

// The weakest leader, the weakest monster and the curve over them.
struct Road {
  int64_t leaderId = 0;
  double leaderPower = 0, monsterPower = 0;
  tablegen::StageCurve Curve() const { return tablegen::StageCurve(leaderPower, monsterPower); }
};
Road RoadOf(const server::FightTables& t);

// Monsters a player of the chapter can hold: the roaming monsters of the
// chapter and of the chapters before it (Excel_Chapter's MonsterList), the
// latest chapter's first, distinct, at most count of them.
std::vector<int64_t> ChapterSpecies(const game::ExcelManager& excel, const server::FightTables& t, int chapter,
                                    size_t count);

// The weakest squad of at least that power: the leader and as many of the
// monsters as fit at level 1, at most maxMembers in all, then levels and
// classes raised one step at a time (the cheapest step first) until the
// power is reached, and steps taken back while it stays reached.
std::vector<server::SquadMember> WeakestSquad(const server::FightTables& t, int64_t leaderId,
                                              const std::vector<int64_t>& species, double power,
                                              size_t maxMembers = 5);
int64_t SquadPower(const server::FightTables& t, const std::vector<server::SquadMember>& squad);

struct Rate {
  double wins = 0;                 // share of fights won
  int shortest = 0, longest = 0;   // actions of the 5th and 95th percentile fight
  int median = 0;
};
// Fights with seeds firstSeed, firstSeed + 1, ...
Rate WinRate(const server::FightSide& ally, const server::FightSide& enemy, const server::FightTables& t, int fights,
             uint64_t firstSeed = 1);

// The stage boss of a stage code as the server fights it.
server::FightSide Boss(const server::FightTables& t, int64_t stageCode);

struct ChapterRates {
  int chapter = 0;
  double gate = 0;                 // the power the chapter is measured at
  Rate first, last, lastNext, lastHalf;  // x11 and x15 at the gate, x15 at the next gate and at half the gate
  Rate normal, hard;               // x25 at the next gate, x35 at the one after (where the chapter has them)
  bool hasHalf = false;            // a squad of half the gate exists (not below the leader alone)
};
// withTracks false leaves the normal and hard bosses out (normal, hard stay empty).
ChapterRates MeasureChapter(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights,
                            bool withTracks = true);

// What the calibration aims at: the gate's squad wins kGateTarget of its
// fights against the chapter's last easy boss, the next gate's squad (with
// this chapter's monsters) at least kNextTarget, while the gate's squad stays
// at or under kGateCeiling; if that leaves the next gate's squad under
// kNextFloor, the gate's squad may go up to kGateTop.
inline constexpr double kGateTarget = 0.57, kNextTarget = 0.95, kGateCeiling = 0.68;
inline constexpr double kNextFloor = 0.92, kGateTop = 0.70;
// The gate share (tools/tablegen/StageCurve.cpp) that meets those aims.
double GateShareFor(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights);

// A chapter's first boss stands kRisingStep above the last easy boss before
// it, or, where the chapter's gate squad would win that fewer than
// kFirstTarget of its fights, at the largest step it wins that often.
inline constexpr double kRisingStep = 1.01, kFirstTarget = 0.95;
// That step (tools/tablegen/StageCurve.cpp), for the shipped gate shares.
double FirstStepFor(const game::ExcelManager& excel, const server::FightTables& t, int chapter, int fights);

}  // namespace stagerates
