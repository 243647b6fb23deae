// The black market's rotation as tables: the game world's day, the sections
// and offers listed for it, the countdown texts, and the server's week sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logic/BlackMarket.h"
#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "server/MarketHandlers.h"

namespace {

using game::Market::Entry;
using game::Market::Section;
using host::DateTimeValue;

// Midnight is the default time of day. The result of FromParts is dereferenced unchecked, so the
// parts must form a real date.
DateTimeValue At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTimeValue::FromParts(y, mo, d, h, mi, s);
}

// The tables are loaded once, on the first call, and shared by the tests that ask for them. The
// log is declared before the manager that is given it, so it is also destroyed after it. The load
// result is checked on each call, so a failed load shows up in every test that uses the tables,
// not just the first.
const game::ExcelManager& Tables() {
  static host::Log log;
  static game::ExcelManager xl(KO_DATA_ROOT, log);
  static bool loaded = xl.Load();
  EXPECT_TRUE(loaded);
  return xl;
}

// The list as one line per element: "#7" a header, "3000" an open offer,
// "x1" a sold one.
std::vector<std::string> Lines(const std::vector<Entry>& plan) {
  std::vector<std::string> out;
  for (const Entry& e : plan) {
    // A header loses its first 14 characters, the length of "Item_showtime_", which leaves "#7Day"
    // or "#Got". An offer is followed by @ and its confId, so the same table also checks which set
    // a row belongs to: "3000@-1", "x1006@2".
    if (e.header)
      out.push_back("#" + std::string(game::Market::HeaderName(e.section)).substr(14));
    else
      out.push_back((e.sold ? "x" : "") + e.offerId + "@" + e.confId);
  }
  return out;
}

TEST(MarketRules, TheWorldsDayCountsFromItsOpeningMidnight) {
  const auto open = game::Market::OpenDate("2016-03-01 00:00:00.0");
  ASSERT_TRUE(open);
  // Days count from 1 and change at midnight: 1 April is 31 days after 1 March, hence 32.
  struct Case {
    DateTimeValue now;
    int64_t day;
  } cases[] = {
      {At(2016, 3, 1, 0, 0, 0), 1},   {At(2016, 3, 1, 23, 59, 59), 1}, {At(2016, 3, 2), 2},
      {At(2016, 3, 7, 23, 59, 59), 7}, {At(2016, 3, 8), 8},             {At(2016, 4, 1, 12), 32},
  };
  for (const Case& c : cases) EXPECT_EQ(game::Market::SectionDay(c.now, *open), c.day) << c.now.Text();
  // The opening's time of day is dropped. Midnight on the 5th is only three full days after 18:30
  // on the 1st, which would give day 4 by elapsed time, but the calendar gives 5.
  EXPECT_EQ(game::Market::SectionDay(At(2016, 3, 5), *game::Market::OpenDate("2016-03-01 18:30:00")), 5);
  for (const char* bad : {"", "2016/3/1", "20160301", "abcd-ef-gh"}) EXPECT_FALSE(game::Market::OpenDate(bad)) << bad;
  // A week's end is written without dashes, the reverse of the opening date, and each parser
  // refuses the other's form.
  EXPECT_EQ(game::Market::WeekEnd("20160523")->Text(), "2016-05-23 00:00:00");
  EXPECT_FALSE(game::Market::WeekEnd("2016-05-23"));
}

TEST(MarketRules, SectionsAndSoldOffersByDay) {
  const game::Market::WeekRecord weekA{"2", "A", "", "", "20160606"};
  struct Case {
    const char* what;
    int64_t day;
    int dayOfMonth;
    // Sold ids as semicolon lists, in the order daily, week A, week B, first week, followed by the
    // records of week A and week B.
    game::Market::Exchanged got;
    std::vector<std::string> lines;
  } cases[] = {
      {"first week: seven-day and daily, nothing sold", 3, 1, {},
       {"#7Day", "3000@-1", "3001@-1", "3002@-1", "3003@-1", "3004@-1", "3005@-1", "3006@-1", "3007@-1", "#Dayshop",
        "3@0", "6@0", "8@0", "101@0", "2023@0"}},
      {"day 7 keeps the first week and hides week A, whose sold offers still show", 7, 1,
       {"8", "1006", "", "3001;3007", weekA, std::nullopt},
       {"#7Day", "3000@-1", "3002@-1", "3003@-1", "3004@-1", "3005@-1", "3006@-1", "#Dayshop", "3@0", "6@0", "101@0",
        "2023@0", "#Got", "x3001@-1", "x3007@-1", "x1006@2", "x8@0"}},
      {"day 8: week A instead of the first week", 8, 1, {"", "1014", "", "3001", weekA, std::nullopt},
       {"#Ashop", "1000@2", "1006@2", "2003@2", "#Dayshop", "3@0", "6@0", "8@0", "101@0", "2023@0", "#Got", "x1014@2"}},
      {"an offer listed twice gives two rows and both are sold together", 20, 2, {"1", "", "", "", {}, {}},
       {"#Dayshop", "8@0", "113@0", "2010@0", "#Got", "x1@0", "x1@0"}},
      {"a section sold out keeps its header", 9, 5, {"1;8;7;104;2020", "", "", "", {}, {}},
       {"#Dayshop", "#Got", "x1@0", "x8@0", "x7@0", "x104@0", "x2020@0"}},
      {"week B under its own header and confID", 30, 31,
       {"", "", "1000", "", std::nullopt, game::Market::WeekRecord{"3", "B", "", "", "20160613"}},
       {"#Bshop", "1017@3", "2002@3", "1011@3", "#Dayshop", "5@0", "9@0", "8@0", "100@0", "2020@0", "#Got", "x1000@3"}},
      {"ids are compared as whole texts", 12, 31, {"20;2", "", "", "", {}, {}},
       {"#Dayshop", "5@0", "9@0", "8@0", "100@0", "2020@0"}},
  };
  // Whole lists are compared, so the order of sections and of sold rows counts too.
  for (const Case& c : cases)
    EXPECT_EQ(Lines(game::Market::Plan(Tables(), c.day, c.dayOfMonth, c.got)), c.lines) << c.what;
}

TEST(MarketRules, CountdownTexts) {
  // The seven-day and daily texts run to 23:59:59 of the last day, the week text to midnight of
  // its end date. Past the end the days round down: two seconds late reads as -1 day and 23:59:58.
  // Hours, minutes and seconds are not padded.
  const DateTimeValue open = At(2026, 1, 1);
  struct Case {
    std::string text, expected;
  } cases[] = {
      {game::Market::Countdown7Day(At(2026, 1, 1), open), "剩余时间 6天 23:59:59"},
      {game::Market::Countdown7Day(At(2026, 1, 7, 12, 30, 5), open), "剩余时间 0天 11:29:54"},
      {game::Market::Countdown7Day(At(2026, 1, 8, 0, 0, 1), open), "剩余时间 -1天 23:59:58"},
      {game::Market::CountdownDaily(At(2026, 3, 4, 0, 0, 0)), "剩余时间 0天 23:59:59"},
      {game::Market::CountdownDaily(At(2026, 3, 4, 23, 59, 59)), "剩余时间 0天 0:0:0"},
      {game::Market::CountdownWeek(At(2026, 3, 4, 10, 0, 0), At(2026, 3, 9)), "剩余时间 4天 14:0:0"},
      {game::Market::CountdownWeek(At(2026, 3, 8, 23, 59, 58), At(2026, 3, 9)), "剩余时间 0天 0:0:2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(MarketRules, TheServersWeekSetsTurnEveryMonday) {
  auto day = [](int y, int m, int d) { return host::DaysFromCivil(y, m, d); };
  // A set's end is the next set's start, so a Monday belongs to the new set alone. The 1970 row
  // has its Monday in the year before.
  struct Case {
    int64_t day;
    const char* id;
    const char* start;
    const char* end;
  } cases[] = {
      {day(2026, 1, 1), "3", "20251229", "20260105"},  // a Thursday
      {day(2026, 1, 4), "3", "20251229", "20260105"},  // Sunday, same week
      {day(2026, 1, 5), "1", "20260105", "20260112"},  // Monday, the next set
      {day(2026, 1, 12), "2", "20260112", "20260119"},
      {day(2026, 1, 19), "3", "20260119", "20260126"},  // and round again
      {day(1970, 1, 1), "3", "19691229", "19700105"},
  };
  for (const Case& c : cases) {
    auto w = server::MarketWeekSet(Tables(), 'A', c.day);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->id, c.id) << c.start;
    EXPECT_EQ(w->start, c.start);
    EXPECT_EQ(w->end, c.end);
    EXPECT_EQ(w->type, "A");
  }
  // Every set of the table is of slot A: the server announces no B set.
  EXPECT_FALSE(server::MarketWeekSet(Tables(), 'B', day(2026, 1, 1)));
}

}  // namespace
