// The local server's fight simulator: replayable under a seed, consistent in
// its arithmetic and outcome over thousands of fights, and decided by power.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "server/BattleHandlers.h"
#include "server/FightSim.h"
#include "server/FightTables.h"

namespace {

using server::FightResult;
using server::FightSide;

// The tables are built on the first call and kept in a function-local static, so the tests share
// one loaded copy and the returned reference stays valid for the whole run.
const server::FightTables& Tables() {
  static std::shared_ptr<const server::FightTables> t = [] {
    // The shipped tables through the client's reader, as the server takes them.
    static host::Log log;
    // Static like the log it is given, so the reader is not destroyed when the lambda returns.
    static game::ExcelManager excel(KO_DATA_ROOT, log);
    EXPECT_TRUE(excel.Load());
    std::string error;
    auto loaded = server::LoadFightTables(excel, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }();
  return *t;
}

// A stored state whose active squad holds the given monsters at one growth.
server::Json Squad(const std::vector<int64_t>& ids, int level, int cls, int wake = 0) {
  server::Json j = server::Json::object();
  j["game"] = "魔王;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0";
  std::string s1;
  server::Json roles = server::Json::array();
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string ucid = std::to_string(i + 1);
    // Unit ids are the 1-based positions in the squad, so three monsters give the formation text
    // "1;2;3". The same id opens each role record and ties the two together.
    s1 += (i ? ";" : "") + ucid;
    // A record has 13 fields. Only the first monster gets "1" in the eighth, the field Members
    // below reads as the leader flag, so callers put the leader's id first.
    roles.push_back(ucid + ";" + std::to_string(ids[i]) + ";" + std::to_string(level) + ";" + std::to_string(cls) + ";" +
                    std::to_string(wake) + ";1;0;" + (i == 0 ? "1" : "0") + ";0;0;0;0;0");
  }
  j["sudoku"] = server::Json{{"default", "s1"}, {"s1", s1}, {"s2", ""}, {"s3", ""}};
  j["role"] = roles;
  return j;
}

// Turns a fight into its action texts, so that two fights can be compared whole and a mismatch
// prints readably.
std::vector<std::string> Texts(const FightResult& r) {
  std::vector<std::string> out;
  for (const auto& a : r.actions) out.push_back(a.Text());
  return out;
}

TEST(FightSim, AFixedSeedReplaysTheSameFight) {
  const auto& t = Tables();
  const FightSide ally = server::PlayerSide(Squad({12001, 10001, 10075, 10150, 10071}, 20, 3), t);
  const FightSide enemy = server::EnemySide(t.stages.at(2635), t, false);
  // Each fight gets its own source, since draws made by one fight would otherwise shift the next.
  // The first two share seed 42 and must agree; the third must differ, or a simulator that ignored
  // its source would pass.
  host::RandomSource a(42), b(42), c(43);
  const auto ra = server::SimulateFight(ally, enemy, t, a);
  const auto rb = server::SimulateFight(ally, enemy, t, b);
  const auto rc = server::SimulateFight(ally, enemy, t, c);
  EXPECT_EQ(Texts(ra), Texts(rb));
  EXPECT_EQ(ra.resultCode, rb.resultCode);
  EXPECT_NE(Texts(ra), Texts(rc));
  // The combo skill of 10001 is launched only with its partner 10075 in the squad.
  EXPECT_NE(std::find(ally.skills.begin(), ally.skills.end(), 1), ally.skills.end());
  // The counter-case drops 10075 from the squad but keeps 10001, its level and its class.
  const FightSide alone = server::PlayerSide(Squad({12001, 10001}, 20, 3), t);
  EXPECT_EQ(std::find(alone.skills.begin(), alone.skills.end(), 1), alone.skills.end());
}

TEST(FightSim, ThousandsOfSeededFightsKeepTheirArithmeticAndOutcome) {
  const auto& t = Tables();
  std::vector<int64_t> species;
  for (const auto& [id, row] : t.roles)
    if (!row.leader) species.push_back(id);
  std::vector<int64_t> stages(t.stageOrder.begin(), t.stageOrder.end());
  // This source draws only the squads and stages; each fight below has its own, seeded with n.
  // Reaching the setup of fight n means replaying the earlier picks in order.
  host::RandomSource pick(7);
  int wins = 0, skills = 0, buffs = 0, crits = 0, dodges = 0, poisonDeaths = 0;
  for (int n = 0; n < 3000; ++n) {
    std::vector<int64_t> ids = {12001};
    // The upper bound of Int is exclusive, as its use for indexing below requires, so sizes run
    // from 1 to 20. Members are drawn with replacement and a monster may appear twice.
    const int size = static_cast<int>(pick.Int(1, 21));
    while (static_cast<int>(ids.size()) < size) ids.push_back(species[static_cast<size_t>(pick.Int(0, static_cast<int64_t>(species.size())))]);
    const FightSide ally = server::PlayerSide(
        Squad(ids, static_cast<int>(pick.Int(1, 31)), static_cast<int>(pick.Int(1, 11)), static_cast<int>(pick.Int(0, 2))), t);
    // Fights 0, 3, 6 and so on meet the first tower row, and the same condition is passed to
    // EnemySide as its flag. The other fights draw a random stage; a tower fight takes no stage
    // draw from the source.
    const auto& row = n % 3 == 0 ? t.tower.begin()->second
                                 : t.stages.at(stages[static_cast<size_t>(pick.Int(0, static_cast<int64_t>(stages.size())))]);
    const FightSide enemy = server::EnemySide(row, t, n % 3 == 0);
    host::RandomSource rng(static_cast<uint64_t>(n));
    const FightResult r = server::SimulateFight(ally, enemy, t, rng);

    // Running HP, indexed by team with the ally at 0 and the enemy at 1. The loop replays the
    // fight from the recorded actions alone and checks each against the HP the previous one left.
    int64_t hp[2] = {ally.maxhp, enemy.maxhp};
    const int64_t maxhp[2] = {ally.maxhp, enemy.maxhp};
    ASSERT_FALSE(r.actions.empty());
    ASSERT_LE(r.actions.size(), static_cast<size_t>(server::kMaxFightActions));
    for (size_t i = 0; i < r.actions.size(); ++i) {
      const auto& a = r.actions[i];
      const int me = a.team, other = 1 - a.team;
      if (i > 0) {
        ASSERT_NE(a.team, r.actions[i - 1].team) << "sides alternate";
      }
      // Actor: its buffs' ticks, then its heal; target: the damage.
      ASSERT_EQ(hp[me] + a.tick + a.addHp, a.hpAttack) << n << " action " << i;
      // Together with the check that HP never falls below zero, this requires the damage actually
      // taken, not the blow's full force: a target with 30 HP struck for 50 must record 30 and end
      // at 0.
      ASSERT_EQ(hp[other] - a.damage, a.hpDamage) << n << " action " << i;
      ASSERT_GE(a.hpAttack, 0);
      // Healing is bound in the same way: an actor at 90 of 100 HP may record a gain of at most
      // 10.
      ASSERT_LE(a.hpAttack, maxhp[me]);
      ASSERT_GE(a.hpDamage, 0);
      // What the client adds back from the shown HP buffs is the tick, unless HP was clamped.
      int64_t shown = 0;
      // The buff's type alone decides the direction, so the shown value counts by its magnitude. A
      // type 3 buff of 40 and a type 10 buff of 15 give -25; types other than these three leave HP
      // alone.
      for (const auto& [id, v] : a.abuf) {
        const int type = t.buffs.at(id).type;
        if (type == 3 || type == 11) shown -= std::llabs(v);
        if (type == 10) shown += std::llabs(v);
      }
      const int64_t raw = hp[me] + shown;
      // At the limits the recorded tick may be smaller than the shown sum. With 20 HP and a shown
      // -25 the raw value is -5, so the two are not compared.
      if (raw > 0 && raw < maxhp[me]) {
        ASSERT_EQ(shown, a.tick) << n << " action " << i;
      }
      if (a.state == 2) {
        ASSERT_EQ(a.damage, 0);
      }
      if (a.state == 4) {
        ASSERT_EQ(a.hpAttack, 0);
        ASSERT_EQ(i + 1, r.actions.size()) << "a poison death ends the fight";
        ++poisonDeaths;
      }
      // Zero stands for no skill. Other ids must exist in the tables before they are counted.
      if (a.skillId != 0) {
        ASSERT_TRUE(t.skills.count(a.skillId));
        ++skills;
      }
      if (a.generateBuff != 0) {
        ASSERT_TRUE(t.buffs.count(a.generateBuff));
        ++buffs;
      }
      // A comparison adds 0 or 1. State holds one value, so an action is never both a critical hit
      // and a dodge.
      crits += a.state == 1;
      dodges += a.state == 2;
      // Both sides are carried over, because the next action swaps actor and target.
      hp[me] = a.hpAttack;
      hp[other] = a.hpDamage;
      const std::string text = a.Text();
      // Fifteen separators make 16 fields. None between two separators may be empty, since a
      // reader that drops empty fields would shift the later ones forward.
      ASSERT_EQ(std::count(text.begin(), text.end(), ';'), 15);
      ASSERT_EQ(text.find(";;"), std::string::npos);
    }
    ASSERT_EQ(hp[0], r.allyHp);
    ASSERT_EQ(hp[1], r.enemyHp);
    // The enemy is looked at first, so HP of zero on both sides would count as a win for the ally.
    if (r.enemyHp == 0) {
      ASSERT_EQ(r.resultCode, 0);
    } else if (r.allyHp == 0) {
      ASSERT_EQ(r.resultCode, 1);
    } else {
      ASSERT_EQ(r.actions.size(), static_cast<size_t>(server::kMaxFightActions));
      // With both sides standing at the action limit, the larger share of HP wins, not the larger
      // amount: 600 of 1000 beats 900 of 2000. An exact tie goes to the enemy.
      const bool allyAhead = static_cast<double>(r.allyHp) / static_cast<double>(ally.maxhp) >
                             static_cast<double>(r.enemyHp) / static_cast<double>(enemy.maxhp);
      ASSERT_EQ(r.resultCode, allyAhead ? 0 : 1);
    }
    wins += r.resultCode == 0;
  }
  // Every road of the rules is taken somewhere in the sample.
  EXPECT_GT(wins, 0);
  EXPECT_LT(wins, 3000);
  EXPECT_GT(skills, 0);
  EXPECT_GT(buffs, 0);
  EXPECT_GT(crits, 0);
  EXPECT_GT(dodges, 0);
  EXPECT_GT(poisonDeaths, 0);
}

TEST(FightSim, PowerDecidesClearMatches) {
  const auto& t = Tables();
  // The leader plus the first 19 other monsters in table order make a squad of 20, at the highest
  // level and class the sample above uses.
  std::vector<int64_t> strongIds = {12001};
  for (const auto& [id, row] : t.roles)
    if (!row.leader && strongIds.size() < 20) strongIds.push_back(id);
  const FightSide strong = server::PlayerSide(Squad(strongIds, 30, 10), t);
  const FightSide weak = server::PlayerSide(Squad({12001}, 1, 1), t);
  const FightSide first = server::EnemySide(t.stages.at(111), t, false);
  const FightSide last = server::EnemySide(t.stages.at(t.stageOrder.back()), t, false);
  // Fifty seeds must all agree, so luck may not turn either match. Each of the two fights starts
  // from a fresh source.
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    host::RandomSource a(seed), b(seed);
    EXPECT_EQ(server::SimulateFight(strong, first, t, a).resultCode, 0) << seed;
    EXPECT_EQ(server::SimulateFight(weak, last, t, b).resultCode, 1) << seed;
  }
}

}  // namespace

namespace {

// A stored state whose active squad is the given 13-field records.
server::Json Records(const std::vector<std::string>& records) {
  server::Json j = server::Json::object();
  j["game"] = "魔王;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0";
  std::string s1;
  server::Json roles = server::Json::array();
  for (const std::string& r : records) {
    // The unit id is the text before the first separator, so "3;10075;1" adds "3" to the
    // formation. Unlike Squad, the records keep their own ids, which need not start at 1 or be
    // consecutive.
    s1 += (s1.empty() ? "" : ";") + r.substr(0, r.find(';'));
    roles.push_back(r);
  }
  j["sudoku"] = server::Json{{"default", "s1"}, {"s1", s1}, {"s2", ""}, {"s3", ""}};
  j["role"] = roles;
  return j;
}

// Splits on each separator and keeps blank fields between them, so positions stay fixed. The unit
// id in field 0 is not carried over, and fields 9 to 12 become the four break-up bonuses.
std::vector<server::SquadMember> Members(const std::vector<std::string>& records) {
  // The records as the squad members a fight reads from them.
  std::vector<server::SquadMember> out;
  for (const std::string& r : records) {
    std::vector<std::string> f;
    std::string piece;
    std::istringstream in(r);
    while (std::getline(in, piece, ';')) f.push_back(piece);
    server::SquadMember m;
    m.monsterId = std::stoll(f[1]);
    m.level = std::stoll(f[2]);
    m.cls = std::stoll(f[3]);
    m.wake = std::stoll(f[4]);
    m.breakUp = std::stoll(f[5]);
    m.strong = std::stoll(f[6]);
    m.leader = f[7] == "1";
    m.relic = std::stoll(f[8]);
    for (size_t k = 0; k < 4; ++k) m.breakBonus[k] = std::stod(f[9 + k]);
    out.push_back(m);
  }
  return out;
}

}  // namespace

TEST(FightSim, SquadBonusesAreTheSummaryTotals) {
  // The formation screen's summary over the same records (the squad rules
  // test): break-up 9 attributes, skills by class, a launched combo once, an
  // awakening skill only awake, the leader's relic as a fifth skill.
  const auto& t = Tables();
  const std::string leader = "1;12003;5;2;0;1;0;1;4905;0;0;0;0", broken = "2;10001;3;1;0;9;0;0;0;10;0;0;0",
                    awake = "3;10075;1;1;1;1;0;0;0;0;0;0;0", almost = "4;10001;1;1;0;8;0;0;0;5;0;0;0",
                    asleep = "7;10075;1;1;0;1;0;0;0;0;0;0;0";
  // A negative expected value means that bonus is not checked for the case.
  struct Case {
    std::vector<std::string> squad;
    double attack, defend, speed, critical;
  };
  // The sums list the single contributions: the first squad's attack is 10 + 28 + 11 + 51 = 100.
  // The 10 belongs to the broken monster; the 5 of the one at break-up 8 is left out.
  const Case cases[] = {
      {{broken, awake, almost}, 10 + 28 + 11 + 51, 34 + 13 + 68, 50, 35 + 30},
      {{asleep}, 11, 13, 0, 30},
      {{leader}, 16 + 41, -1, 22 + 72, -1},
      {{}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const server::SquadBonus b = server::SquadBonuses(Members(c.squad), t);
    EXPECT_DOUBLE_EQ(b.attack, c.attack) << c.squad.size();
    if (c.defend >= 0) {
      EXPECT_DOUBLE_EQ(b.defend, c.defend) << c.squad.size();
    }
    EXPECT_DOUBLE_EQ(b.speed, c.speed) << c.squad.size();
    if (c.critical >= 0) {
      EXPECT_DOUBLE_EQ(b.critical, c.critical) << c.squad.size();
    }
  }
}

TEST(FightSim, SquadBonusesJoinTheColumnSums) {
  // One fully broken monster with and without its attributes: attack and
  // defence grow by the bonus at its growth, speed and critical by the bonus;
  // beside a second monster the averaged columns take half of it.
  const auto& t = Tables();
  const auto plain = server::PlayerSide(Records({"1;10002;10;3;0;9;0;0;0;0;0;0;0"}), t);
  const auto bonus = server::PlayerSide(Records({"1;10002;10;3;0;9;0;0;0;100;40;20;6"}), t);
  // HP takes no bonus, as the next check confirms, so maximum HP over base HP gives the growth
  // factor. A factor of 1.5 would turn 100 attack into a gain of 150; the tolerance of 1 allows
  // for rounding.
  const double growth = static_cast<double>(plain.maxhp) / t.Role(10002)->base[0];
  EXPECT_EQ(bonus.maxhp, plain.maxhp);
  EXPECT_NEAR(static_cast<double>(bonus.ap - plain.ap), 100 * growth, 1);
  EXPECT_NEAR(static_cast<double>(bonus.defend - plain.defend), 40 * growth, 1);
  EXPECT_EQ(bonus.speed - plain.speed, 20);
  EXPECT_EQ(bonus.critical - plain.critical, 6);
  // The second monster brings no attributes, so the averages gain (20 + 0) / 2 = 10 speed and (6 +
  // 0) / 2 = 3 critical.
  const auto pairPlain = server::PlayerSide(Records({"1;10002;10;3;0;9;0;0;0;0;0;0;0", "2;10002;10;3;0;1;0;0;0;0;0;0;0"}), t);
  const auto pairBonus = server::PlayerSide(Records({"1;10002;10;3;0;9;0;0;0;100;40;20;6", "2;10002;10;3;0;1;0;0;0;0;0;0;0"}), t);
  EXPECT_EQ(pairBonus.speed - pairPlain.speed, 10);
  EXPECT_EQ(pairBonus.critical - pairPlain.critical, 3);
  // Below the highest break-up the same attributes count for nothing.
  const auto unbroken = server::PlayerSide(Records({"1;10002;10;3;0;8;0;0;0;100;40;20;6"}), t);
  // The baseline is also at break-up 8, so only the four attributes differ between the two sides.
  const auto unbrokenPlain = server::PlayerSide(Records({"1;10002;10;3;0;8;0;0;0;0;0;0;0"}), t);
  EXPECT_EQ(unbroken.ap, unbrokenPlain.ap);
  EXPECT_EQ(unbroken.speed, unbrokenPlain.speed);
}
