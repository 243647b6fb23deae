// The squad rules: open places by frontier, the next unlock text, switching
// keys, the change test, the text form, reordering, the species limit, the
// combo test and the bonus totals.
#include <gtest/gtest.h>

#include "Logic/GameDataManager.h"
#include "Logic/SquadRules.h"
#include "tests/driver/Driver.h"

namespace {

using game::Value;
using game::ValueList;
namespace Squads = game::Squads;

ValueList L(std::initializer_list<const char*> v) {
  ValueList out;
  for (const char* s : v) out.emplace_back(s);
  return out;
}

TEST(SquadRules, OpenSlotsAndNextUnlockByFrontier) {
  struct Case {
    int64_t frontier;
    int open;
    const char* next;
  };
  const Case cases[] = {
      {0, 0, "1-1"},      {111, 0, "1-1"},    {112, 5, "3-2"},    {312, 5, "3-2"},   {313, 10, "5-2"},
      {512, 10, "5-2"},   {513, 12, "7-4"},   {714, 12, "7-4"},   {715, 15, "10-5"}, {1015, 15, "10-5"},
      {1016, 17, "12-3"}, {1213, 17, "12-3"}, {1214, 20, "-"},    {5000, 20, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Squads::OpenSlotCount(c.frontier), c.open) << c.frontier;
    EXPECT_EQ(Squads::OpenGridStr(c.frontier), c.next) << c.frontier;
    EXPECT_EQ(Squads::IsOpenGrid(c.open, c.frontier), c.open > 0) << c.frontier;
    EXPECT_FALSE(Squads::IsOpenGrid(c.open + 1, c.frontier)) << c.frontier;
  }
}

TEST(SquadRules, SwitchingWrapsAroundTheThreeSquads) {
  EXPECT_EQ(Squads::NextKey("s1"), "s2");
  EXPECT_EQ(Squads::NextKey("s3"), "s1");
  EXPECT_EQ(Squads::PrevKey("s1"), "s3");
  EXPECT_EQ(Squads::PrevKey("s2"), "s1");
}

TEST(SquadRules, ChangeTestAgainstTheSnapshot) {
  const game::EmbattleInfo base{Value("s1"), L({"105", "98", "77"}), L({"4"}), {}};
  struct Case {
    const char* what;
    game::EmbattleInfo live;
    bool changed;
  };
  const Case cases[] = {
      {"untouched", base, false},
      {"other active squad", {Value("s2"), base.s1, base.s2, base.s3}, true},
      {"same monsters, another order", {Value("s1"), L({"98", "105", "77"}), base.s2, base.s3}, true},
      {"one removed", {Value("s1"), L({"105", "98"}), base.s2, base.s3}, true},
      {"one added to the empty squad", {Value("s1"), base.s1, base.s2, L({"5"})}, true},
      // A number written by the client compares by its text with the text the server sent.
      {"same ids written as numbers", {Value("s1"), ValueList{Value(105), Value(98), Value(77)}, base.s2, base.s3}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Squads::Changed(c.live, base), c.changed) << c.what;
}

TEST(SquadRules, TextFormAndParsing) {
  EXPECT_EQ(Squads::EmbattleStr(L({"105", "98", "77"})), "105;98;77");
  EXPECT_EQ(Squads::EmbattleStr({}), "");
  EXPECT_EQ(Squads::EmbattleStr(Squads::ParseSquad(";1;;2;")), "1;2");
  EXPECT_TRUE(Squads::ParseSquad("").empty());
}

TEST(SquadRules, MoveShiftsTheEntriesBetween) {
  ValueList s = L({"1", "2", "3", "4"});
  EXPECT_TRUE(Squads::Move(s, 0, 2));
  EXPECT_EQ(Squads::EmbattleStr(s), "2;3;1;4");
  EXPECT_TRUE(Squads::Move(s, 3, 0));
  EXPECT_EQ(Squads::EmbattleStr(s), "4;2;3;1");
  EXPECT_FALSE(Squads::Move(s, 1, 1));
  EXPECT_FALSE(Squads::Move(s, 0, 4));
  EXPECT_EQ(Squads::EmbattleStr(s), "4;2;3;1");
}

class SquadTables : public ::testing::Test {
 protected:
  SquadTables() {
    for (const char* rec : {"1;12003;5;2;0;1;0;1;4905;0;0;0;0", "2;10001;3;1;0;9;0;0;0;10;0;0;0",
                            "3;10075;1;1;1;1;0;0;0;0;0;0;0", "4;10001;1;1;0;8;0;0;0;5;0;0;0",
                            "5;10004;1;1;0;1;0;0;0;0;0;0;0", "6;11075;1;1;0;1;0;0;0;0;0;0;0",
                            "7;10075;1;1;0;1;0;0;0;0;0;0;0"}) {
      auto m = game::GameDataManager::GetUserMonster(rec);
      owned[(*m)[game::UserMonster::UCID].i64()] = m;
    }
  }
  const game::ExcelManager& Excel() { return d.Rt().Excel(); }
  driver::Driver d;
  game::MonsterMap owned;
};

TEST_F(SquadTables, SpeciesLimitCountsTheExactId) {
  // 10004 may stand once; 10075 twice; a variant 11075 is another species.
  EXPECT_FALSE(Squads::UnderSpeciesLimit(Excel(), L({"5"}), owned, 10004));
  EXPECT_TRUE(Squads::UnderSpeciesLimit(Excel(), L({"2"}), owned, 10004));
  EXPECT_TRUE(Squads::UnderSpeciesLimit(Excel(), L({"3", "6"}), owned, 10075));
  EXPECT_FALSE(Squads::UnderSpeciesLimit(Excel(), L({"3", "7"}), owned, 10075));
  EXPECT_EQ(Squads::CountSpecies(L({"3", "6", "7", "99"}), owned, 10075), 2);
}

TEST_F(SquadTables, ComboLaunchesOnlyWithEveryPartner) {
  // Skill 1 needs 10001 and 10075; a variant 11075 stands for 10075.
  EXPECT_TRUE(Squads::ComboLaunched(Excel(), L({"2", "3"}), owned, "1"));
  EXPECT_TRUE(Squads::ComboLaunched(Excel(), L({"6", "4"}), owned, " 1 "));
  EXPECT_FALSE(Squads::ComboLaunched(Excel(), L({"2"}), owned, "1"));
  EXPECT_FALSE(Squads::ComboLaunched(Excel(), {}, owned, "1"));
  // Skill 75 needs 10039, which nobody here is.
  EXPECT_FALSE(Squads::ComboLaunched(Excel(), L({"2", "3"}), owned, "75"));
}

TEST_F(SquadTables, SummaryTotals) {
  // 2 (10001, break-up 9, attack 10): 1001, combo 1. 3 (10075, awake): 1075,
  // combo 75 (not launched), 3075, awakening 6075. 4 (10001, break-up 8):
  // 1001 again, combo 1 again (counted once).
  Squads::Summary s = Squads::ComputeSummary(Excel(), L({"2", "3", "4"}), owned);
  EXPECT_DOUBLE_EQ(s.attack, 10 + 28 + 11 + 51);
  EXPECT_DOUBLE_EQ(s.defend, 34 + 13 + 68);
  EXPECT_DOUBLE_EQ(s.speed, 50);
  EXPECT_DOUBLE_EQ(s.critical, 35 + 30);
  EXPECT_DOUBLE_EQ(s.probability, 8 + 30 + 22 + 8 + 30 + 12);
  EXPECT_DOUBLE_EQ(s.Coverage(), 100);
  // The order of the squad does not matter.
  Squads::Summary r = Squads::ComputeSummary(Excel(), L({"4", "3", "2"}), owned);
  EXPECT_DOUBLE_EQ(r.attack, s.attack);
  EXPECT_DOUBLE_EQ(r.probability, s.probability);

  // Without its partner the combo adds nothing; a sleeping 10075 adds no awakening skill.
  Squads::Summary alone = Squads::ComputeSummary(Excel(), L({"7"}), owned);
  EXPECT_DOUBLE_EQ(alone.attack, 11);                 // 3075 only
  EXPECT_DOUBLE_EQ(alone.probability, 22 + 8);        // 1075, 3075

  // The leader's relic counts as a fifth skill: 1303, 5003 (asleep), relic 4905.
  Squads::Summary leader = Squads::ComputeSummary(Excel(), L({"1"}), owned);
  EXPECT_DOUBLE_EQ(leader.attack, 16 + 41);
  EXPECT_DOUBLE_EQ(leader.speed, 22 + 72);
  EXPECT_DOUBLE_EQ(leader.probability, 23 + 10);

  Squads::Summary none = Squads::ComputeSummary(Excel(), {}, owned);
  EXPECT_DOUBLE_EQ(none.attack + none.defend + none.speed + none.critical + none.probability, 0);
}

}  // namespace
