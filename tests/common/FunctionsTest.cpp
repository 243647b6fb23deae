/*
 * Pins the shared text helpers: splitting records, trimming, markup, short number and countdown
 * texts, placeholder filling and logging. Most tests walk a table of inputs and exact outputs,
 * with the weight on empty, negative and borderline values. Apart from the last, which writes to
 * its own log, they only compare returned text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/functions.h"

namespace {

using Fields = std::vector<std::string>;

TEST(FormatTab, DropsEmptyFields) {
  struct Case {
    const char* text;
    char sep;
    Fields fields;
  };
  // Separators at the start, at the end or in a row yield no fields, but a single space is a field
  // of its own. Text without the separator comes back whole.
  const Case cases[] = {
      {"", ';', {}},
      {";", ';', {}},
      {";;;", ';', {}},
      {"a", ';', {"a"}},
      {"a;;b", ';', {"a", "b"}},
      {";a;", ';', {"a"}},
      {"12;;5;", ';', {"12", "5"}},
      {"3.75", '.', {"3", "75"}},
      {"1_2__3", '_', {"1", "2", "3"}},
      {"a;b", ',', {"a;b"}},
      {" ; ", ';', {" ", " "}},
      {"昵称;0;100", ';', {"昵称", "0", "100"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::FormatTab(c.text, c.sep), c.fields) << '"' << c.text << '"';
    // The views must give the same fields as the copying version. They own no text, which is fine
    // here because the literals outlive them.
    std::vector<std::string_view> views = game::FormatTabView(c.text, c.sep);
    EXPECT_EQ(Fields(views.begin(), views.end()), c.fields) << '"' << c.text << '"';
  }
}

TEST(FormatTab, BlankFieldShiftsLaterFieldsForward) {
  // A record read by position: the blank third field makes the fourth the third.
  const Fields f = game::FormatTab("1;name;;http://x", ';');
  // The count is asserted first, since the next line would otherwise index past the end.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[2], "http://x");
}

TEST(Trim, RemovesOnlyOuterWhitespace) {
  EXPECT_EQ(game::Trim("  ab c \r\n"), "ab c");
  EXPECT_EQ(game::Trim("\t\v\f x \t"), "x");
  EXPECT_EQ(game::Trim(" \t\r\n"), "");
  EXPECT_EQ(game::Trim(""), "");
  EXPECT_EQ(game::Trim("a  b"), "a  b");
}

TEST(Markup, BoldAndTextColor) {
  EXPECT_EQ(game::Bold("魔王"), "[b]魔王[-]");
  EXPECT_EQ(game::Bold(0), "[b]0[-]");
  EXPECT_EQ(game::Bold(int64_t{31411059800625}), "[b]31411059800625[-]");
  EXPECT_EQ(game::Bold(2.5), "[b]2.5[-]");
  EXPECT_EQ(game::Bold(""), "[b][-]");
  EXPECT_EQ(game::TextColor(5, "E83C1A"), "[E83C1A]5[-]");
  EXPECT_EQ(game::TextColor("abc", "231912"), "[231912]abc[-]");
}

TEST(ToBigNum, UnitsAndTruncation) {
  struct Case {
    double v;
    const char* text;
  };
  // The value is divided by the largest unit it reaches and cut to two decimals, with trailing
  // zeros dropped: 12345 becomes 12.345 and then "12.34K". The step to K lies just above 999, so
  // 999.5 is already shown as "0.99K".
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1100, "1.1K"},
      {1130, "1.13K"},  // 1.13 * 100 lies just below 113 in binary
      {1150, "1.15K"},
      {1999, "1.99K"},  // cut, not rounded to 2K
      {12345, "12.34K"},
      {999999, "999.99K"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {999999999, "999.99M"},
      {1000000000, "1B"},
      {2500000000, "2.5B"},
      {999.5, "0.99K"},
      {12.5, "12.5"},
      {-5000, "-5000"},  // negatives never pass a threshold
      {-1, "-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::ToBigNum(c.v), c.text) << c.v;
}

TEST(ToBigNum, IntegersAndTexts) {
  EXPECT_EQ(game::ToBigNum(999), "999");
  EXPECT_EQ(game::ToBigNum(1000), "1K");
  // B is the last unit, so larger values simply grow in front of it.
  EXPECT_EQ(game::ToBigNum(int64_t{31411059800625}), "31411.05B");
  EXPECT_EQ(game::ToBigNum("1500"), "1.5K");
  EXPECT_EQ(game::ToBigNum(std::string("999")), "999");
  EXPECT_EQ(game::ToBigNum("-5000"), "-5000");
  // Text that is no number counts as zero.
  EXPECT_EQ(game::ToBigNum("abc"), "0");
}

TEST(GetSecondToMinute, CountdownText) {
  struct Case {
    int64_t s;
    const char* text;
  };
  // 3725 seconds are one hour and 125 seconds, giving "1:02:05". Minutes are padded only behind
  // hours, and hours run on past a day: 90000 gives 25. For -1 the hour is floored to -1 and 3599
  // seconds remain.
  const Case cases[] = {
      {0, "0:00"},      {5, "0:05"},       {59, "0:59"},        {61, "1:01"},    {75, "1:15"},
      {600, "10:00"},   {3599, "59:59"},   {3600, "1:00:00"},   {3725, "1:02:05"}, {7200, "2:00:00"},
      {90000, "25:00:00"},
      {-1, "-1:59:59"},  // floored division, as the remainder stays in 0..3599
  };
  for (const auto& c : cases) EXPECT_EQ(game::GetSecondToMinute(c.s), c.text) << c.s;
}

TEST(GetSecondToMinute, FractionalSecondsAreCutToWholeSeconds) {
  // Read literally, 59.5 s would give the seconds text ".5" ("0:.5").
  EXPECT_EQ(game::GetSecondToMinute(59.5), "0:59");
  EXPECT_EQ(game::GetSecondToMinute(3725.999), "1:02:05");
  EXPECT_EQ(game::GetSecondToMinute(7200.0), "2:00:00");
}

TEST(FormatText, FillsPlaceholdersVerbatim) {
  EXPECT_EQ(game::FormatText("第%s名", {"3"}), "第3名");
  EXPECT_EQ(game::FormatText("a%sb%sc", {"1", "2"}), "a1b2c");
  // A value that looks like a directive is written as it is.
  EXPECT_EQ(game::FormatText("[%s]", {"%s%d%n"}), "[%s%d%n]");
  // A placeholder without a value becomes empty, and surplus values are ignored. A percent sign
  // not followed by s stays as it is.
  EXPECT_EQ(game::FormatText("%s and %s", {"x"}), "x and ");
  EXPECT_EQ(game::FormatText("-25%", {"x"}), "-25%");
  EXPECT_EQ(game::FormatText("%s", std::vector<std::string>{"y", "z"}), "y");
}

TEST(Logging, LevelsReachTheHostLog) {
  host::Log log;
  game::print(log, "p");
  game::warn(log, "w");
  game::error(log, "Tag-->>value");
  // Asserting the count protects the indexing below, which also checks that lines keep the order
  // of the calls.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Log);
  EXPECT_EQ(log.Lines()[1].level, host::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[2].level, host::LogLevel::Error);
  EXPECT_TRUE(log.Contains("Tag-->>value"));
}

}  // namespace
