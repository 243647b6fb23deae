// The server's idle rules on a stored player state: counting the idle point
// up to server time, the piled-up drops and what is left of the drop time,
// the idle bag's units and the drop libraries.
#include <gtest/gtest.h>

#include "Logic/ExcelManager.h"
#include "server/IdleHandlers.h"
#include "server/StateEdits.h"
#include "tests/driver/Driver.h"

namespace {

server::Json State(const std::string& t, double run, double runj, const std::string& f, const std::string& vip = "0") {
  return server::Json::parse(R"({"game":"Lord;3;1000;0;500;55;7;4;2100;)" + vip +
                             R"(;0;40;5;0;80;120;0;5;11;1","timer":{"chapter":"1","timer":"111","t":")" + t +
                             R"(","f":")" + f + R"("},"run":)" + std::to_string(run) + R"(,"runj":)" +
                             std::to_string(runj) + R"(,"expbook":{"1001":3,"1002":2},"stone":{"4001":9}})");
}

class IdleServer : public ::testing::Test {
 protected:
  driver::Driver d{driver::DriverOptions{}};
  const game::ExcelManager& excel() { return d.Rt().Excel(); }
};

TEST_F(IdleServer, CountingUpPaysTheStagesYieldForTheSecondsSinceTheStamp) {
  // Stage 111 yields 4 experience and 2 gold a second.
  struct Case {
    std::string t;
    int64_t now;
    double run, gold, exp;
  };
  const Case cases[] = {
      {"1000", 1060, 60, 1000 + 120, 500 + 240},  // a minute
      {"1000", 1000, 0, 1000, 500},                // no time passed
      {"0", 5000, 0, 1000, 500},                   // never counted: the count starts
      {"9000", 5000, 0, 1000, 500},                // ahead of the clock: starts over, pays nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t + " -> " + std::to_string(c.now));
    server::Json s = State(c.t, 0, 0, "1");
    server::AccrueIdle(s, excel(), c.now);
    EXPECT_EQ(s["timer"]["t"], std::to_string(c.now));
    EXPECT_EQ(server::Number(server::TextOf(s["run"])), c.run);
    EXPECT_EQ(server::Number(server::TextOf(s["runj"])), c.run);
    EXPECT_EQ(server::GameValue(s, server::kGold), c.gold);
    EXPECT_EQ(server::GameValue(s, server::kExperience), c.exp);
  }
}

TEST_F(IdleServer, PiledDropsAndTheDropTimeLeft) {
  // Stage 111: ftime 2, ItemFreq 1800; cap 5.
  struct Case {
    double runj;
    std::string f, vip;
    int64_t count;
    double left;
  };
  const Case cases[] = {
      {1, "0", "0", 0, 1},          {2, "0", "0", 1, 0},       {1900, "0", "0", 2, 98},
      {1000, "1", "0", 0, 1000},    {3700, "1", "0", 2, 100},  {1800 * 9, "1", "0", 5, 0},
      {1351, "1", "1", 1, 1},  // a month card: 1350 between drops
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.runj) + " f " + c.f);
    const auto piled = server::CountPiledDrops(State("1", 0, c.runj, c.f, c.vip), excel());
    EXPECT_EQ(piled.count, c.count);
    EXPECT_DOUBLE_EQ(piled.leftover, c.left);
  }
  // Bag units count items of the idle bag's group only (the books, not the stone).
  EXPECT_EQ(server::IdleBagUnits(State("1", 0, 0, "1"), excel()), 5);
}

TEST_F(IdleServer, DropLibrariesHandOutItemsOfTheirKindAndGrade) {
  host::RandomSource rng(3);
  for (int i = 0; i < 50; ++i) {
    const int64_t book = std::stoll(server::DrawFromLibrary(11, rng));
    EXPECT_TRUE(book >= 1001 && book <= 1005) << book;
    const int64_t gold = std::stoll(server::DrawFromLibrary(252, rng));  // chapter 25: the third grade
    EXPECT_TRUE(gold >= 2011 && gold <= 2015) << gold;
    const int64_t scroll = std::stoll(server::DrawFromLibrary(503, rng));
    EXPECT_TRUE(scroll >= 3001 && scroll <= 3007) << scroll;
    for (int64_t id : {book, gold, scroll}) EXPECT_TRUE(excel().GetExcel_GameProp(id, "ItemName").has_value()) << id;
  }
}

}  // namespace
