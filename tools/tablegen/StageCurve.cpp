#include "tools/tablegen/StageCurve.h"

#include <algorithm>
#include <cmath>

namespace tablegen {

namespace {

// Per chapter (index 0 is chapter 1, unused), the share of a chapter's last
// easy boss's power that the gate's squad holds. Measured with the fight
// simulator (`stagerates --calibrate`): at this share the gate's squad wins
// a little over half its fights and the next gate's squad nine in ten or
// more. It moves from chapter to chapter with the monsters a squad of that
// chapter is made of (their speed, critical rate and skills).
constexpr double kGateShare[53] = {
    0,      0.8351, 0.8351, 0.8291, 0.8285, 0.7992, 0.8383, 0.8324, 0.7816, 0.7875,  // 1-10
    0.8324, 0.8207, 0.8500, 0.8422, 0.8305, 0.7719, 0.7543, 0.8148, 0.8090, 0.8031,  // 11-20
    0.7953, 0.7738, 0.7836, 0.7954, 0.8383, 0.7953, 0.7914, 0.8372, 0.7953, 0.8305,  // 21-30
    0.7953, 0.8032, 0.8191, 0.8691, 0.8648, 0.8324, 0.7914, 0.7934, 0.8073, 0.8153,  // 31-40
    0.8132, 0.8450, 0.8296, 0.8707, 0.8111, 0.8432, 0.8329, 0.8523, 0.8450, 0.8313,  // 41-50
    0.8313, 0.8313, 0.8313};                                                          // 51-53

// Boss stats per point of boss power: HP (what the boss tips show as the
// enemy's power), defence, and the damage one of its hits deals.
constexpr double kHpShare = 0.82, kDefShare = 0.05, kHitShare = 0.085;
// A squad's defence per point of power, for one member (the monsters'
// Defense to HP ratio); a squad of n averages it over n.
constexpr double kSquadDefence = 0.087;
// Chapter 1 is the novice guide's: its fresh leader wins every boss of it.
// The bosses after the first one stand at these shares of the leader's power.
constexpr double kFirstChapter[5] = {0, 0.55, 0.60, 0.65, 0.70};
// Per chapter (index 0 is chapter 1, unused), where its first boss stands
// against the last easy boss of the chapter before: 1% above it, so that the
// easy track keeps rising, unless the chapter's own monsters make a gate
// squad weaker against that boss than the previous chapter's did; then it
// stands as far below as lets the gate's squad win it 19 times in 20
// (`stagerates --calibrate`).
constexpr double kFirstStep[53] = {
    0,     1.010, 0.993, 1.001, 0.984, 1.010, 1.010, 1.010, 1.010, 1.010,  // 1-10
    1.010, 1.010, 1.010, 1.010, 1.010, 1.010, 1.010, 0.987, 1.010, 1.010,  // 11-20
    1.010, 1.010, 0.993, 0.991, 0.967, 1.010, 1.010, 0.957, 1.010, 0.975,  // 21-30
    1.010, 1.002, 0.987, 0.942, 1.004, 1.010, 1.010, 0.996, 0.987, 0.993,  // 31-40
    1.002, 0.965, 1.010, 0.939, 1.010, 0.968, 1.004, 0.972, 0.997, 1.010,  // 41-50
    1.010, 1.010, 1.010};                                              // 51-53

// How much longer than the others a chapter's bosses hold out, with hits as
// much softer, so the squads win as often as elsewhere but take longer. Only
// chapter 5 needs it: its bosses are made for the leader alone, and the squad
// at the next gate, which brings a companion, would fell them in five
// actions.
double Stretch(int c) { return c == 5 ? 1.25 : 1.0; }

}  // namespace

double StageCurve::FirstStep(int chapter) { return kFirstStep[std::clamp(chapter, 1, 53) - 1]; }

double StageCurve::EntryPower(int c) const {
  if (c <= 2) return leader_;
  const double fifth = static_cast<double>(kUnlockHp[4]);
  if (c <= 5) return leader_ * std::pow(fifth / leader_, (c - 2) / 3.0);
  if (c <= 50) return static_cast<double>(kUnlockHp[c - 1]);
  const double last = static_cast<double>(kUnlockHp[49]), before = static_cast<double>(kUnlockHp[48]);
  return last * std::pow(last / before, c - 50);
}

int StageCurve::SquadSize(int c) const {
  const double room = std::max(0.0, EntryPower(c) - leader_);
  return static_cast<int>(std::min(5.0, 1 + std::floor(room / std::max(1.0, monster_))));
}

double StageCurve::LastEasyPower(int c) const {
  if (c <= 1) return leader_ * kFirstChapter[4];
  // The last chapter's hard track ends on the pinned last boss.
  if (c == 52) return kLastBossHp / kHpShare;
  return EntryPower(c) / kGateShare[std::clamp(c, 1, 53) - 1];
}

double StageCurve::BossPower(int chapter, int difficulty, int stage) const {
  // The normal difficulty is the easy track one chapter on, the hard one two.
  const int c = chapter + std::clamp(difficulty, 1, 3) - 1;
  const int s = std::clamp(stage, 1, 5);
  if (c == 1) return s == 1 ? kFirstBossHp / kHpShare : leader_ * kFirstChapter[s - 1];
  const double first = LastEasyPower(c - 1) * FirstStep(c), last = LastEasyPower(c);
  return first * std::pow(last / first, (s - 1) / 4.0);
}

BossStats StageCurve::StatsAt(double x, int c) const {
  // The attack whose hits deal kHitShare of the boss power through the
  // defence of the squad the boss is made for: a² / (a + d) = h.
  const double k = Stretch(c), h = kHitShare / k, d = kSquadDefence / SquadSize(c);
  BossStats b;
  b.hp = std::llround(kHpShare * k * x);
  b.atk = std::max<int64_t>(1, std::llround(x * (h + std::sqrt(h * h + 4 * h * d)) / 2));
  b.def = std::max<int64_t>(1, std::llround(kDefShare * x));
  b.spd = std::llround(100 + c / 2.0);
  b.crt = 3;
  return b;
}

BossStats StageCurve::Boss(int chapter, int difficulty, int stage) const {
  BossStats b = StatsAt(BossPower(chapter, difficulty, stage), chapter + std::clamp(difficulty, 1, 3) - 1);
  if (chapter == 1 && difficulty == 1 && stage == 1) b.hp = kFirstBossHp;
  if (chapter == 50 && difficulty == 3 && stage == 5) b.hp = kLastBossHp;
  return b;
}

}  // namespace tablegen
