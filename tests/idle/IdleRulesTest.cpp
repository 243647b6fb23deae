// The idle adventure's rules over records and table values: cleared stages
// and the frontier, the drop counter, and the flight of a knocked-away enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Logic/IdleRules.h"
#include "View/IdleScenery.h"

namespace {

using game::ChapterList;

ChapterList Chapters(std::vector<std::pair<std::string, std::string>> entries) {
  ChapterList out;
  for (auto& [easy, nh] : entries) {
    auto e = std::make_shared<game::ChapterEntry>();
    (*e)[game::ChapterEntry::Chapter] = game::Value(std::to_string(out.size() + 1));
    (*e)[game::ChapterEntry::Easy] = game::Value(easy);
    (*e)[game::ChapterEntry::NormalAndHard] = game::Value(nh);
    out.push_back(e);
  }
  return out;
}

// Chapters 1 to 6 fully beaten in difficulty 1, chapter 4 with difficulty 2
// beaten and 3-1 next, chapter 7 the frontier at 7-3.
const ChapterList kProgress = Chapters(
    {{"1", "1"}, {"1", "0"}, {"1", "0"}, {"1", "431"}, {"1", "0"}, {"1", "0"}, {"713", "0"}});

struct StageCase {
  int64_t c, d, s;
  bool cleared, frontier;
};

TEST(IdleRules, ClearedAndFrontierStages) {
  const StageCase cases[] = {
      // Last opened chapter 7, difficulty 1, Easy "713".
      {7, 1, 1, true, false},  {7, 1, 2, true, false},  {7, 1, 3, false, true},
      {7, 1, 4, false, false}, {7, 1, 5, false, false},
      // Difficulty 2 of a chapter whose difficulties 2 and 3 are closed.
      {2, 2, 1, false, false}, {2, 3, 5, false, false},
      // Chapter 4, NormalAndHard "431": difficulty 2 all beaten, 3-1 next.
      {4, 2, 1, true, false},  {4, 2, 5, true, false},  {4, 3, 1, false, true},  {4, 3, 2, false, false},
      // Both beaten ("1"); a chapter without an entry.
      {1, 3, 5, true, false},  {8, 1, 1, false, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.c << "-" << t.d << "-" << t.s);
    EXPECT_EQ(game::CurLevelIsOpen(kProgress, t.c, t.d, t.s), t.cleared);
    EXPECT_EQ(game::IsFrontier(kProgress, t.c, t.d, t.s), t.frontier);
  }
  EXPECT_EQ(game::FrontierChapter(kProgress), 7);
}

TEST(IdleRules, DifficultyClearedAndStageCodes) {
  EXPECT_TRUE(game::CurDiffIsOpen(kProgress, 4, 1));
  EXPECT_TRUE(game::CurDiffIsOpen(kProgress, 4, 2));
  EXPECT_FALSE(game::CurDiffIsOpen(kProgress, 4, 3));
  EXPECT_TRUE(game::CurDiffIsOpen(kProgress, 1, 3));
  EXPECT_FALSE(game::CurDiffIsOpen(kProgress, 7, 1));
  EXPECT_FALSE(game::CurDiffIsOpen(kProgress, 2, 2));
  EXPECT_EQ(game::ComboLevelInfo(3, 2, 4), "324");
  EXPECT_EQ(game::ComboLevelInfo(10, 1, 1), "1011");
  // The saved highest stage: its chapter part, 0 when absent or blank.
  EXPECT_EQ(game::SavedChapter(std::nullopt), 0);
  EXPECT_EQ(game::SavedChapter(std::string("  ")), 0);
  EXPECT_EQ(game::SavedChapter(std::string("523")), 5);
  EXPECT_EQ(game::SavedChapter(std::string("1011")), 10);
}

struct DropCase {
  double ftime, freq;
  bool vip;
  double run, isFirst;
  int64_t cap;
  int64_t n;
  std::string label, countdown;
};

TEST(IdleRules, DropCounter) {
  const DropCase cases[] = {
      // The worked example: ftime 2, ItemFreq 1800, no month card, cap 5.
      {2, 1800, false, 1, 0, 5, 0, "0/5", "0:01"},
      {2, 1800, false, 2, 0, 5, 1, "1/5", "30:00"},
      {2, 1800, false, 1900, 0, 5, 2, "2/5", "28:22"},
      {2, 1800, false, 1000, 1, 5, 0, "0/5", "13:20"},
      // A month card and ftime 1: the first interval is 0, one drop at once.
      {1, 1800, true, 0, 0, 5, 1, "1/5", "22:30"},
      // A month card with ftime 3: first interval 2, then 1350.
      {3, 1800, true, 2, 0, 5, 1, "1/5", "22:30"},
      {3, 1800, true, 1352, 0, 5, 2, "2/5", "22:30"},
      // Past the cap: the cap shows, and no countdown.
      {2, 1800, false, 2 + 1800 * 7, 0, 5, 8, "5/5", "0:00:00"},
      // Exactly at the cap (the first drop and four intervals, or five after
      // the first claim) the counter is full too; a second before, it counts down.
      {2, 1800, false, 2 + 1800 * 4, 0, 5, 5, "5/5", "0:00:00"},
      {2, 1800, false, 1800 * 5, 1, 5, 5, "5/5", "0:00:00"},
      {2, 1800, false, 2 + 1800 * 4 - 1, 0, 5, 4, "4/5", "0:01"},
      // Two hours to go shows hours.
      {7200, 1800, false, 0, 0, 5, 0, "0/5", "2:00:00"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << "ftime " << t.ftime << " run " << t.run << " vip " << t.vip);
    const game::DropCount c = game::CountDrops(t.ftime, t.freq, t.vip, t.run, t.isFirst, t.cap);
    EXPECT_EQ(c.n, t.n);
    EXPECT_EQ(c.label, t.label);
    EXPECT_EQ(c.countdown, t.countdown);
  }
  // A row without a regular interval counts no later drops instead of dividing by zero.
  EXPECT_EQ(game::CountDrops(2, 0, false, 5000, 1, 5).n, 0);
}

TEST(IdleRules, KnockedAwayEnemiesFlyThroughTheStrikePoint) {
  struct Case {
    double deathX, deathY, b;
    double peakX, signB;
  };
  const Case cases[] = {
      {0, 150, 5, 100, 1},     // just in front: flies right, peak above x = 100
      {-50, 180, 6, -100, -1}, // just behind: flies left, peak above x = -100
      {150, 160, 7, 150, 1},
      {-150, 200, 8, -150, -1},
      {-15, 170, 9, -100, -1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.deathX);
    const auto e = game::IdleScenery::MotionValues(4, t.deathY, t.deathX, t.b);
    EXPECT_EQ(e.deathX, t.peakX);
    EXPECT_EQ(e.b, t.signB * t.b);
    // The parabola passes through the strike point at height 0 and peaks at deathY.
    const double dx = game::IdleScenery::kStrikeX - e.deathX;
    EXPECT_NEAR(e.a * dx * dx + e.deathY, 0, 1e-9);
    EXPECT_LT(e.a, 0);
  }
}

}  // namespace
