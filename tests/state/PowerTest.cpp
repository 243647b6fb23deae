/*
 * Pins the battle power the store works out for a monster, from a parsed record alone, by owned id
 * and summed over the active squad, along with helpers for levels, experience, stat bonuses and
 * clock text. Monsters start as record texts: GetUserMonster parses one for a direct call, while
 * LoadBasic puts several into the store for the calls by id. The expected numbers rest on the
 * small tables in StateFixture.h, so changing a row there shifts them.
 */
#include <gtest/gtest.h>

#include <string>

#include "Logic/GameDataManager.h"
#include "tests/state/StateFixture.h"

namespace {

using game::GameDataManager;
using game::UserMonster;
using game::Value;

class PowerTest : public state_test::StateTest {};

// Record text: UCID;MonsterID;Level;Class;WakeUp;BreakUp;Strong;IsLeader;LeaderSkill;Atk;Def;Spd;Crit
TEST_F(PowerTest, FormulaKeepsItsFloatingPointOrder) {
  struct Case {
    const char* label;
    const char* record;
    int64_t power;
  };
  // The class 2 case starts from 2000 and adds 20 for each level above the first: 2000 + 2 * 20 =
  // 2040.
  const Case cases[] = {
      {"class 1 level 1 is the HP column", "1;20002;1;1;0;1;0;0;0;0;0;0;0", 2600},
      // 100 * 1.15 is just below 115.
      {"improve 15 rounds down to 114", "1;20001;1;1;0;1;3;0;0;0;0;0;0", 114},
      // (2600 + 9 * 29) * 1.05 * 1.22 = 3664.941
      {"grow, improve and break-up", "1;20002;10;1;0;2;5;0;0;0;0;0;0", 3664},
      {"class 2 takes Lvl2Base and Lvl2Grow", "1;10067;3;2;0;1;0;0;0;0;0;0;0", 2040},
      {"numbers and texts read alike", "1;20002;10.0;1;0;2;5;0;0;0;0;0;0", 3664},
  };
  for (const Case& c : cases) {
    auto m = GameDataManager::GetUserMonster(c.record);
    EXPECT_EQ(store_.GetAppointBattlePower(*m), c.power) << c.label;
  }
}

TEST_F(PowerTest, LeaderTakesTheLeaderStrengthenTable) {
  LoadBasic({"1;12001;1;1;0;1;1;1;0;0;0;0;0", "2;20001;1;1;0;1;1;0;0;0;0;0;0"}, "1;2");
  EXPECT_EQ(store_.GetBattlePower(1), 575);  // 500 * 1.15 (leader row 1), not * 1.01
  EXPECT_EQ(store_.GetBattlePower(2), 101);
  // The stored record says leader through IsLeader; a preview through the species' Leader column.
  auto preview = GameDataManager::GetUserMonster("9;12001;1;1;0;1;1;0;0;0;0;0;0");
  EXPECT_EQ(store_.GetAppointBattlePower(*preview), 575);
}

TEST_F(PowerTest, SquadSumSkipsEmptySlotsAndRemovedMonsters) {
  LoadBasic({"1;20002;1;1;0;1;0;0;0;0;0;0;0", "2;20001;1;1;0;1;3;0;0;0;0;0;0"}, "0;1;2;0");
  EXPECT_EQ(store_.GetAllBattlePower(), 2600 + 114);
  store_.DelMonsterByUcid(Value(1));
  EXPECT_EQ(store_.GetAllBattlePower(), 114);
  store_.Embattle()->s1.clear();
  EXPECT_EQ(store_.GetAllBattlePower(), 0);
}

TEST_F(PowerTest, MissingRowsGiveZeroOrNoBonusAndLogNotCrash) {
  // Strengthening 29 and break-up 8 are within what a load accepts, so those records reach the
  // formula and find no row there; class 11 is refused on loading already.
  LoadBasic({"1;99999;1;1;0;1;0;0;0;0;0;0;0", "2;20001;1;1;0;1;29;0;0;0;0;0;0",
             "3;20001;1;11;0;1;0;0;0;0;0;0;0", "4;20001;1;1;0;8;0;0;0;0;0;0;0"},
            "1;2;3;4");
  EXPECT_EQ(store_.GetBattlePower(1), 0);
  EXPECT_TRUE(log_.Contains("no monster row for 99999"));
  EXPECT_EQ(store_.GetBattlePower(2), 100);  // no strengthening row: no bonus
  EXPECT_TRUE(log_.Contains("no strengthening row for level 29"));
  EXPECT_EQ(store_.GetBattlePower(3), 0);  // class out of range
  EXPECT_EQ(store_.GetBattlePower(4), 100);
  EXPECT_TRUE(log_.Contains("no break-up row for level 8"));
  EXPECT_EQ(store_.GetBattlePower(77), 0);
  EXPECT_TRUE(log_.Contains("no owned monster 77"));

  game::GameDataManager bare(log_, nullptr);
  EXPECT_EQ(bare.GetAppointBattlePower(*GameDataManager::GetUserMonster("1;20001;1;1;0;1;0;0;0;0;0;0;0")), 0);
}

TEST_F(PowerTest, GrowthHelpers) {
  // Thirty levels count for each class already passed: 30 * 2 + 12 = 72.
  EXPECT_EQ(GameDataManager::CountMonsterLevel(Value(12), Value(3)), 72);
  EXPECT_EQ(GameDataManager::CountMonsterLevel(Value("5"), Value("1")), 5);
  EXPECT_EQ(store_.CountCostExp(Value("12"), Value(3)), std::optional<std::string>("31411059800625"));
  EXPECT_EQ(store_.CountCostExp(Value(13), Value(3)), std::nullopt);

  // The last four fields of monster 1 are 0, 15, 8, 0, so the largest is the second, counted from
  // 1. Monster 2 has four zeros and 3 is not owned, hence no result for either.
  LoadBasic({"1;20001;1;1;0;1;0;0;0;0;15;8;0", "2;20001;1;1;0;1;0;0;0;0;0;0;0"}, "");
  auto info = store_.GetMaxBreakUpInfo(1);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->index, 2);
  EXPECT_EQ(info->value.text(), "15");
  EXPECT_EQ(info->icon, "Common_fangyu");
  EXPECT_FALSE(store_.GetMaxBreakUpInfo(2));
  EXPECT_FALSE(store_.GetMaxBreakUpInfo(3));

  const std::pair<double, const char*> times[] = {{59, "0:59"},       {61, "1:01"},      {600, "10:00"},
                                                  {3600, "1:00:00"}, {3725, "1:02:05"}, {90000, "25:00:00"}};
  // Minutes gain a leading zero once hours appear: 3725 is 1 h, 2 min and 5 s.
  for (const auto& [s, text] : times) EXPECT_EQ(GameDataManager::GetSecondToMinute(s), text);
}

}  // namespace
