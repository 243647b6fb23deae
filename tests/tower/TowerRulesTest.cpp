// The tower screen's one-second steps and its record, as tables of cases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Logic/ExcelManager.h"
#include "Logic/TowerRules.h"
#include "host/Log.h"

namespace {

using game::StepEvent;
using game::StepSoul;
using game::StepStamina;

// StepStamina gets the count before a tick and returns it after. The countdown shown is 60 minus
// the old count, floored at 0: an old count of 0 shows 60 and becomes 1, 59 shows 1, and both 60
// and 75 show 0 while the point is gained and the count restarts at 1.
TEST(TowerTimerSteps, StaminaGainsOnTheTickAfterSixtyCountedSeconds) {
  struct Case {
    const char* what;
    int64_t vit, vitTime;
    std::optional<int64_t> limit;
    int64_t vitAfter, timeAfter;
    std::optional<int64_t> shown;
  };
  // An empty `shown` means that no countdown is given. At or above the limit, and when the limit
  // is missing, stamina and count must both come back unchanged.
  const Case cases[] = {
      {"first second of a point", 5, 0, 10, 5, 1, 60},
      {"last second of a point", 5, 59, 10, 5, 60, 1},
      {"the gaining tick counts as the next point's first second", 5, 60, 10, 6, 1, 0},
      {"a count past sixty still gains once", 5, 75, 10, 6, 1, 0},
      {"the gain that reaches the limit", 9, 60, 10, 10, 1, 0},
      {"at the limit nothing moves", 10, 7, 10, 10, 7, std::nullopt},
      {"above the limit (rice rolls) nothing moves", 14, 0, 10, 14, 0, std::nullopt},
      {"no limit in the player record", 3, 10, std::nullopt, 3, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto t = StepStamina(c.vit, c.vitTime, c.limit);
    EXPECT_EQ(t.curVit, c.vitAfter) << c.what;
    EXPECT_EQ(t.vitTime, c.timeAfter) << c.what;
    EXPECT_EQ(t.shown, c.shown) << c.what;
    // The flag must agree with the stamina itself: set exactly when the point was added.
    EXPECT_EQ(t.gained, c.vitAfter != c.vit) << c.what;
  }
}

// The countdown is 7200 minus the count before the tick, so 7199 shows 1 and the event is still
// there. Only the next tick, which finds 7200 or more, expires it and puts the count back to 0.
TEST(TowerTimerSteps, ADevilEventRunsOutAfter7200Seconds) {
  struct Case {
    const char* what;
    int64_t event, time;
    int64_t timeAfter;
    bool expired;
    std::optional<int64_t> shown;
  };
  const Case cases[] = {
      {"no event: nothing counts", 0, 40, 40, false, std::nullopt},
      {"a fresh challenge", 12, 0, 1, false, 7200},
      {"a contract with one second left", 10214, 7199, 7200, false, 1},
      {"the tick after the last second removes it", 12, 7200, 0, true, std::nullopt},
      {"an event older than its life goes at the first tick", 12, 9000, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto t = StepEvent(c.event, c.time);
    EXPECT_EQ(t.eventTime, c.timeAfter) << c.what;
    EXPECT_EQ(t.expired, c.expired) << c.what;
    EXPECT_EQ(t.shown, c.shown) << c.what;
  }
}

// The time comes in minutes and the count in seconds: 60 minutes with 1800 counted shows 60 * 60 -
// 1800 = 1800. A count past the end shows 0 instead of going negative. Whether the count moves
// depends on the id, not on the minutes: 4009 without minutes counts, 4018 with minutes does not.
TEST(TowerTimerSteps, ASoulCollectionCountsDownToZeroAndKeepsCounting) {
  struct Case {
    const char* what;
    int64_t soul, time;
    std::optional<int64_t> minutes;
    int64_t timeAfter;
    std::optional<int64_t> shown;
  };
  const Case cases[] = {
      {"nothing collected", 0, 5, 20, 5, std::nullopt},
      {"soul 4008 just mined", 4008, 0, 20, 1, 1200},
      {"soul 4006 half way", 4006, 1800, 60, 1801, 1800},
      {"beyond the collection time: 0:00, still counting", 4008, 1300, 20, 1301, 0},
      {"a collected id that is no soul card", 4018, 3, 20, 3, std::nullopt},
      {"a soul without a table row still counts", 4009, 3, std::nullopt, 4, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto t = StepSoul(c.soul, c.time, c.minutes);
    EXPECT_EQ(t.soulTime, c.timeAfter) << c.what;
    EXPECT_EQ(t.shown, c.shown) << c.what;
  }
}

TEST(TowerRecord, FieldsAreTakenByPositionAndSentWithoutBlanks) {
  auto t = game::GetTowerInfo("7;3;2;5;4;5;12;1;0;0;0;0;0;4008;99;12;88;6;1");
  // The record has 19 fields split by semicolons. These three checks sit near the front, at the
  // fourteenth and at the last place, so a field added or dropped in between shows up.
  EXPECT_EQ((*t)[game::TowerInfo::fiendLv].i64(), 3);
  EXPECT_EQ((*t)[game::TowerInfo::collectSoul].i64(), 4008);
  EXPECT_EQ((*t)[game::TowerInfo::ClimbTowerVoucher].i64(), 1);
  // A blank field moves every later field one place forward.
  auto shifted = game::GetTowerInfo("7;;3;2");
  // The blank is dropped, so "7;;3;2" reads as 7, 3, 2 and the 3 lands in the second field.
  EXPECT_EQ((*shifted)[game::TowerInfo::fiendLv].text(), "3");
  // Three values fill three fields; the fourth is absent, which is not the same as holding 0.
  EXPECT_FALSE((*shifted)[game::TowerInfo::maxFloor].present());
  // Writing the record fills absent fields with 0 up to the full 19.
  EXPECT_EQ(game::TowerInfoText(*shifted), "7;3;2;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
  // One explore costs 1 plus the number of phantoms, here 1 + 3 = 4. Ten at once cost ten times
  // that: 10 * (1 + 2) = 30.
  EXPECT_EQ(game::ExploreCost(3, false), 4);
  EXPECT_EQ(game::ExploreCost(2, true), 30);
}

}  // namespace

namespace {

TEST(TowerContractPrice, TheFirstFloorListingTheMonsterSetsThePriceAndAnUnlistedOneHasNone) {
  host::Log log;
  game::ExcelManager tables(KO_DATA_ROOT, log);
  ASSERT_TRUE(tables.Load());
  struct Case {
    const char* what;
    int64_t monster;
    std::optional<int64_t> price;
  };
  // The prices come from the tables under KO_DATA_ROOT, so a change to that data has to be matched
  // here.
  const Case cases[] = {
      {"floor 1", 10214, 15},
      {"the last floor", 10036, 60000},
      {"listed by no floor", 10001, std::nullopt},
      {"a challenge id is no monster", 101, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ContractPrice(tables, c.monster), c.price) << c.what;
}

// Floors in numeric Id order decide between two floors listing one monster,
// and a cell listing two ids matches neither.
TEST(TowerContractPrice, FloorsAreWalkedInNumericIdOrderAndAListOfIdsMatchesNothing) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("ko-contract-" + std::to_string(::getpid()));
  // A leftover directory of the same name would make copy_file throw on files that already exist.
  fs::remove_all(root);
  fs::create_directories(root / "Excel");
  // Every table is copied so that Load finds its full set; only the climb table is replaced below.
  for (const auto& f : fs::directory_iterator(fs::path(KO_DATA_ROOT) / "Excel"))
    fs::copy_file(f.path(), root / "Excel" / f.path().filename());
  {
    // The inner scope closes the stream, and so flushes the rows to disk, before Load reads them.
    std::ofstream climb(root / "Excel" / "Excel_Tower_Climb.jsonl", std::ios::trunc);
    // "10" comes before "2" as text, after it as a number.
    climb << R"({"Id":"10","Ceiling":"20","ExchangeMonster":"10214","ExchangeSoul":"999"})" << "\n"
          << R"({"Id":"1","Ceiling":"20","ExchangeMonster":"10113;10128","ExchangeSoul":"5"})" << "\n"
          << R"({"Id":"2","Ceiling":"20","ExchangeMonster":"10214","ExchangeSoul":"50"})" << "\n"
          << R"({"Id":"3","Ceiling":"20","ExchangeMonster":"10128","ExchangeSoul":"70"})" << "\n";
  }
  host::Log log;
  game::ExcelManager tables(root.string(), log);
  ASSERT_TRUE(tables.Load());
  // Floors 2 and 10 both list 10214. Numeric order reaches floor 2 first and gives 50; text order
  // would give 999.
  EXPECT_EQ(game::ContractPrice(tables, 10214), 50);
  EXPECT_EQ(game::ContractPrice(tables, 10113), std::nullopt);
  // Floor 1's "10113;10128" is passed over as a whole, so the search goes on to floor 3 and its
  // price of 70.
  EXPECT_EQ(game::ContractPrice(tables, 10128), 70);
  fs::remove_all(root);
}

}  // namespace
