/*
 * Checks the calendar arithmetic, the spans, the date readers and the game's server clock built on
 * them. Dates are converted to day counts and back, and readers return an empty optional for text
 * they refuse, so callers test the result before using it. GameTime takes and returns mostly text,
 * and runs its server time off the same Clock as the device time.
 */
#include <gtest/gtest.h>

#include "host/Clock.h"
#include "host/Log.h"
#include "host/native/DateTime.h"
#include "host/native/GameTime.h"

using namespace host;

TEST(DateTime, CivilDaysRoundTripAndCalendarRules) {
  // The range reaches about 2190 years either side of 1970, so negative day counts and years
  // before 1 are covered. A step of 997 days lands on changing months and days.
  for (int64_t d = -800000; d <= 800000; d += 997) {
    int64_t y;
    int m, day;
    CivilFromDays(d, y, m, day);
    ASSERT_EQ(DaysFromCivil(y, m, day), d);
  }
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);  // 2000 is leap
  EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);  // 1900 is not
  EXPECT_EQ(DaysInMonth(2016, 2), 29);
  EXPECT_EQ(DaysInMonth(2017, 2), 28);
  EXPECT_EQ(DateTimeValue::FromParts(2016, 3, 10)->DayOfWeek(), 4);  // a Thursday
}

TEST(DateTime, AddDaysAndMonthsAcrossMonthEndsAndLeapYears) {
  auto v = [](int64_t y, int mo, int d, int h = 0) { return *DateTimeValue::FromParts(y, mo, d, h); };
  EXPECT_EQ(v(2016, 2, 28).AddDays(1).Text(), "2016-02-29 00:00:00");
  EXPECT_EQ(v(2017, 2, 28).AddDays(1).Text(), "2017-03-01 00:00:00");
  EXPECT_EQ(v(2016, 12, 31, 23).AddDays(1).Text(), "2017-01-01 23:00:00");
  EXPECT_EQ(v(2016, 3, 1).AddDays(-1).Text(), "2016-02-29 00:00:00");
  EXPECT_EQ(v(2016, 3, 10).AddDays(0.5).Text(), "2016-03-10 12:00:00");
  // A day the target month lacks is cut to its last day: January 31 plus one month is February 29,
  // and February 29 plus one year is February 28.
  EXPECT_EQ(v(2016, 1, 31).AddMonths(1).Text(), "2016-02-29 00:00:00");
  EXPECT_EQ(v(2016, 2, 29).AddYears(1).Text(), "2017-02-28 00:00:00");
  EXPECT_EQ(v(2016, 1, 15).AddMonths(-13).Text(), "2014-12-15 00:00:00");
  EXPECT_EQ(v(2016, 3, 10, 18).Tostring("yyyy-MM-dd HH时mm分"), "2016-03-10 18时00分");
  // Both token styles may stand in one format. Single letters are not padded (3, 5, 9), and quoted
  // text is copied, so '(yyyy)' stays as letters.
  EXPECT_EQ(v(2016, 3, 5, 9).Tostring("M月d日 H:mm '(yyyy)' %Y%m%d%H%M%S"), "3月5日 9:00 (yyyy) 20160305090000");
}

TEST(DateTime, SpansCutTowardZero) {
  auto at = [](int d, int h, int mi, int s) { return *DateTimeValue::FromParts(2016, 3, d, h, mi, s); };
  // The span is -131415 seconds. Each part is cut toward zero and carries the sign; rounding down
  // would give -2 days and positive hours instead.
  TimeSpanValue neg = at(10, 0, 0, 0) - at(11, 12, 30, 15);  // -1 day 12:30:15
  EXPECT_EQ(neg.Days(), -1);
  EXPECT_EQ(neg.Hours(), -12);
  EXPECT_EQ(neg.Minutes(), -30);
  EXPECT_EQ(neg.Seconds(), -15);
  EXPECT_DOUBLE_EQ(neg.TotalSeconds(), -(86400.0 + 12 * 3600 + 30 * 60 + 15));
  TimeSpanValue small = at(10, 0, 0, 0) - at(10, 23, 0, 0);  // less than a day back: 0 whole days
  EXPECT_EQ(small.Days(), 0);
  EXPECT_DOUBLE_EQ((at(12, 12, 0, 0) - at(10, 0, 0, 0)).TotalDays(), 2.5);
}

TEST(DateTime, ParseFormatsAndBadTexts) {
  // Text may stop early once the date is whole, but only at the end of a field: "2016-03-10 18"
  // reads as 18:00:00, while a trailing colon or half a seconds field fails. Fractions of a second
  // are read and dropped. Days, months and hours out of range are refused, not carried over.
  struct Case {
    const char* text;
    const char* format;  // nullptr: any host date-time text
    const char* expect;  // nullptr: nothing
  } cases[] = {
      {"20160310183005", "%Y%m%d%H%M%S", "2016-03-10 18:30:05"},
      {"20160310", "%Y%m%d%H%M%S", "2016-03-10 00:00:00"},
      {"2016-03-10 18:00:00.0", "yyyy-MM-dd HH:mm:ss.f", "2016-03-10 18:00:00"},
      {"2016-03-10 18:00:00.123", "yyyy-MM-dd HH:mm:ss.f", "2016-03-10 18:00:00"},
      {"2016-03-10", "yyyy-MM-dd HH:mm:ss.f", "2016-03-10 00:00:00"},
      {" 2016-03-10 18:00:00 ", "yyyy-MM-dd HH:mm:ss.f", "2016-03-10 18:00:00"},
      {"2016-3-10", "yyyy-MM-dd HH:mm:ss.f", nullptr},  // doubled tokens take two digits
      {"2016-03-10 18", "yyyy-MM-dd HH:mm:ss.f", "2016-03-10 18:00:00"},
      {"2016-03-10 18:", "yyyy-MM-dd HH:mm:ss.f", nullptr},
      {"2016-02-30", "yyyy-MM-dd", nullptr},
      {"2016-03", "yyyy-MM-dd", nullptr},
      {"2016031018300", "%Y%m%d%H%M%S", nullptr},
      {"20161310000000", "%Y%m%d%H%M%S", nullptr},
      {"20160310246000", "%Y%m%d%H%M%S", nullptr},
      {"abc", "%Y%m%d%H%M%S", nullptr},
      {"", "%Y%m%d%H%M%S", nullptr},
      {"20160310183005", nullptr, "2016-03-10 18:30:05"},
      {"2016-03-10 18:30:05", nullptr, "2016-03-10 18:30:05"},
      {"2016/3/9 8:05", nullptr, "2016-03-09 08:05:00"},
      {"2016-03-10T18:30:05", nullptr, "2016-03-10 18:30:05"},
      {"201603101830", nullptr, nullptr},
      {"2016-03-10 18:30:05 junk", nullptr, nullptr},
      {"99999999999999999999", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // The reader without a format is looser about digits, taking "2016/3/9 8:05", but still
    // refuses twelve digits in a row or text left over.
    auto v = c.format ? ParseDateTime(c.text, c.format) : ParseDateTimeText(c.text);
    if (c.expect) {
      // ASSERT leaves the test here, so the empty optional is not dereferenced on the next line.
      ASSERT_TRUE(v) << c.text;
      EXPECT_EQ(v->Text(), c.expect) << c.text;
    } else {
      EXPECT_FALSE(v) << c.text;
    }
  }
}

TEST(GameTime, ServerTimeAndTextOperations) {
  Clock clock;  // 2026-01-01 00:00:00 UTC
  clock.SetLocalOffsetMinutes(8 * 60);
  Log log;
  GameTime t(clock, &log);
  EXPECT_EQ(t.DeviceLocalText(), "20260101080000");
  EXPECT_EQ(t.GetServerTime().Text(), "2026-01-01 08:00:00");
  // Before this call the server time is the device's local time. Afterwards it is the given time
  // plus what the clock has run since: 18:00:00 and 90 seconds make 18:01:30.
  t.SyncServerTime(*DateTimeValue::FromParts(2016, 3, 10, 18));
  clock.Advance(90);
  EXPECT_EQ(t.GetServerTime().Text(), "2016-03-10 18:01:30");
  EXPECT_EQ(t.DeviceLocalText(), "20260101080130");  // the device clock is not the server's

  EXPECT_EQ(t.CreateTime(2016, 3, 10, 0, 0, 0), "2016-03-10 00:00:00");
  EXPECT_FALSE(t.CreateTime(2016, 2, 30, 0, 0, 0));
  // The result is the first time minus the second, so an earlier first text gives a negative span.
  // The two texts may be in different layouts.
  auto span = t.SubStrTime("2016-03-10 18:00:00", "20160310183000");
  ASSERT_TRUE(span);
  EXPECT_DOUBLE_EQ(span->TotalSeconds(), -1800);
  EXPECT_FALSE(t.SubStrTime("garbage", "2016-03-10"));
  EXPECT_TRUE(log.Contains("garbage"));
  // One month after January 31 is cut to February 29, and six more days give March 6.
  EXPECT_EQ(t.AddTimes("2016-01-31 10:00:00", 0, 1, 6, 0, 0, 0), "2016-03-06 10:00:00");
  EXPECT_EQ(t.AddTimes("2016-03-01 00:00:00", 0, 0, 0, 0, 0, -1), "2016-02-29 23:59:59");
  EXPECT_FALSE(t.AddTimes("", 0, 0, 1, 0, 0, 0));
  EXPECT_EQ(t.GetTimeStr("2016-05-13 00:00:00"), "5月13日");
  auto section = t.StrTimeToDateTime("2016-03-10", "yyyy-MM-dd HH:mm:ss.f");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->AddDays(7).Tostring("yyyy-MM-dd HH时mm分"), "2016-03-17 00时00分");
  // The text form reads back through the default reader.
  auto now = t.GetServerTime();
  EXPECT_EQ(t.StrTimeToDateTime(now.Text())->Text(), now.Text());
}
