#pragma once
// The idle road's difficulty curve: the power each chapter's gate lets in and
// the stage bosses that test it. docs/fights.md ("The stage curve") gives the
// reasoning and the win rates measured with the fight simulator.
#include <cstdint>

namespace tablegen {

// The battle power needed to enter each chapter (Excel_Chapter's
// MinBattlePower and Excel_Stage_Unlock's UnlockHp), chapters 1 to 50.
inline constexpr int64_t kUnlockHp[50] = {
    0,       250,     1000,    2500,    6000,    11000,   20000,   35000,   50000,   70000,
    95000,   125000,  160000,  200000,  245000,  295000,  345000,  400000,  460000,  530000,
    605000,  690000,  780000,  880000,  990000,  1110000, 1240000, 1370000, 1500000, 1650000,
    1800000, 1980000, 2160000, 2340000, 2540000, 2760000, 3000000, 3250000, 3520000, 3800000,
    4080000, 4380000, 4700000, 5020000, 5350000, 5720000, 6100000, 6500000, 6900000, 7300000};

// The two pinned boss powers: the first stage's and the last stage's.
inline constexpr int64_t kFirstBossHp = 25, kLastBossHp = 7927000;
// The stage bosses' skill: a plain heavy blow, so that a boss's strength is in
// its stats rather than in the luck of its skill.
inline constexpr int64_t kBossSkill = 4006;

struct BossStats {
  int64_t hp = 0, atk = 0, def = 0, spd = 0, crt = 0;
};

class StageCurve {
 public:
  // leaderPower: the weakest leader at level 1 (the weakest squad anyone
  // holds); monsterPower: the weakest monster at level 1.
  StageCurve(double leaderPower, double monsterPower) : leader_(leaderPower), monster_(monsterPower) {}

  // The power a chapter's squad is measured at: its gate, or, where the gate
  // lies below the leader alone, the leader levelling from its first level
  // (chapter 2) to chapter 5's gate; past chapter 50 the last gate step goes
  // on. Defined for chapters 1 to 53.
  double EntryPower(int chapter) const;
  // Members of the weakest squad at that power (the leader and as many
  // monsters at level 1 as the power holds, at most five).
  int SquadSize(int chapter) const;
  // The power a boss is tuned to: the squad at that power beats it about as
  // often as the gate's squad beats its chapter's last easy boss.
  double BossPower(int chapter, int difficulty, int stage) const;
  BossStats Boss(int chapter, int difficulty, int stage) const;
  // The stats of a boss of that power made for the squad of chapter c (the
  // pinned first and last HP aside).
  BossStats StatsAt(double power, int c) const;
  // The power of a chapter's last easy boss (stage x15), on the easy track
  // that the normal and hard difficulties follow one and two chapters on.
  double LastEasyPower(int chapter) const;
  // A chapter's first boss against the last easy boss before it (its power
  // over that one's).
  static double FirstStep(int chapter);

 private:
  double leader_, monster_;
};

}  // namespace tablegen
