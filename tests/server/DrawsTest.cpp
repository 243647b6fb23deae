// Every draw of the server reaches every entry of its list: the streak
// pools, the arena's opponents, the stand-ins' heads and names, the idle
// drops, whatever the list's length.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "server/StateEdits.h"
#include "server/rules/Idle.h"
#include "server/rules/Draws.h"
#include "server/rules/Names.h"
#include "server/rules/PvpDraws.h"

namespace {

constexpr int kDraws = 20000;

// What kDraws draws gave.
template <class F>
std::set<std::string> Seen(F draw) {
  std::set<std::string> out;
  for (int i = 0; i < kDraws; ++i) out.insert(draw());
  return out;
}

std::set<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST(Draws, EveryStreakPoolEntryCanBeWon) {
  host::Log log;
  game::ExcelManager tables(KO_DATA_ROOT, log);
  ASSERT_TRUE(tables.Load());
  host::RandomSource random(3);
  for (int64_t wins : {1, 4, 9}) {
    SCOPED_TRACE(wins);
    const auto pool = server::Split(std::string(tables.GetExcel_Pvp_Libraryinfo(wins, "Reward").value_or("")), ';');
    ASSERT_GE(pool.size(), 7u);
    EXPECT_EQ(Seen([&] { return server::DrawStreakReward(tables, wins, random)->first; }), AsSet(pool));
  }
}

TEST(Draws, ListsAreDrawnToTheirLastEntry) {
  host::RandomSource random(5);
  // The arena's other roles: the one with the highest id too.
  EXPECT_EQ(Seen([&] { return std::to_string(server::DrawDistinct({10001, 10002, 10003}, 2, random).back()); }),
            (std::set<std::string>{"10001", "10002", "10003"}));
  std::set<std::string> heads;
  for (int64_t h : server::kStandInHeads) heads.insert(std::to_string(h));
  EXPECT_EQ(Seen([&] { return std::to_string(server::StandInHead(random)); }), heads);
  EXPECT_EQ(Seen([&] { return std::to_string(server::Between(0, 2, random)); }),
            (std::set<std::string>{"0", "1", "2"}));
  // Idle drops: every book of the grade, every first-grade scroll.
  EXPECT_EQ(Seen([&] { return server::DrawFromLibrary(11, random); }),
            (std::set<std::string>{"1001", "1002", "1003", "1004", "1005"}));
  EXPECT_EQ(Seen([&] { return server::DrawFromLibrary(12, random); }),
            (std::set<std::string>{"2001", "2002", "2003", "2004", "2005"}));
  EXPECT_EQ(Seen([&] { return server::DrawFromLibrary(13, random); }),
            (std::set<std::string>{"3001", "3002", "3003", "3004", "3005", "3006", "3007"}));
}

TEST(Draws, GeneratedNamesUseEveryLetterAndEveryLength) {
  host::RandomSource random(9);
  std::set<std::string> firsts, lasts;
  std::set<size_t> lengths;
  for (int i = 0; i < kDraws; ++i) {
    const std::string name = server::GeneratedName(random);
    ASSERT_EQ(name.size() % 3, 0u) << name;  // characters of three bytes each
    lengths.insert(name.size() / 3);
    firsts.insert(name.substr(0, 3));
    lasts.insert(name.substr(name.size() - 3));
  }
  EXPECT_EQ(lengths, (std::set<size_t>{2, 3, 4}));
  EXPECT_EQ(firsts, std::set<std::string>(std::begin(server::kNameFirsts), std::end(server::kNameFirsts)));
  EXPECT_EQ(lasts, std::set<std::string>(std::begin(server::kNameLasts), std::end(server::kNameLasts)));
}

}  // namespace
