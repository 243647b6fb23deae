#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Proleptic Gregorian calendar arithmetic on plain wall-clock values: no
// time zones, no leap seconds. Day 0 is 1970-01-01.
bool IsLeapYear(int64_t year);
int DaysInMonth(int64_t year, int month);  // 0 for a month outside 1..12
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);

class TimeSpanValue;

// A date and time of day to the millisecond, years 1 to 9999 when read or
// built from parts (arithmetic may step outside; nothing breaks then).
class DateTimeValue {
 public:
  DateTimeValue() = default;  // 1970-01-01 00:00:00
  static DateTimeValue FromMillis(int64_t millisSinceEpoch);
  // Nothing for a part out of range (month 13, 30 February, hour 24 ...).
  static std::optional<DateTimeValue> FromParts(int64_t year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0, int millisecond = 0);

  int64_t Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  int Millisecond() const { return ms_; }
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  int64_t Millis() const { return millis_; }
  // Midnight of the same day.
  DateTimeValue Date() const;

  // The host's date-time text, "yyyy-MM-dd HH:mm:ss": what every reader of
  // date-time texts (SubStrTime, AddTimes, StrTimeToDateTime) reads back.
  std::string Text() const { return Tostring("yyyy-MM-dd HH:mm:ss"); }

  // Fractions of a day count, to the millisecond.
  DateTimeValue AddDays(double days) const;
  DateTimeValue AddSeconds(int64_t seconds) const { return FromMillis(millis_ + seconds * 1000); }
  DateTimeValue AddMillis(int64_t ms) const { return FromMillis(millis_ + ms); }
  // Calendar months: the day is kept, or cut to the last day of a shorter month.
  DateTimeValue AddMonths(int64_t months) const;
  DateTimeValue AddYears(int64_t years) const { return AddMonths(years * 12); }

  // Pattern tokens: yyyy yy MM M dd d HH H hh h mm m ss s f..f (fraction
  // digits), and %Y %m %d %H %M %S %%. Text in single quotes and every
  // other character are copied as they are ("yyyy-MM-dd HH时mm分").
  std::string Tostring(std::string_view pattern) const;

  friend auto operator<=>(const DateTimeValue& a, const DateTimeValue& b) { return a.millis_ <=> b.millis_; }
  friend bool operator==(const DateTimeValue& a, const DateTimeValue& b) { return a.millis_ == b.millis_; }

 private:
  int64_t millis_ = 0;
  int64_t year_ = 1970;
  int month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0, ms_ = 0;
};

// A signed span. Every part carries the sign of the span and whole parts are
// cut toward zero: -36 hours is Days -1, Hours -12, TotalDays -1.5.
class TimeSpanValue {
 public:
  TimeSpanValue() = default;
  explicit TimeSpanValue(int64_t millis) : ms_(millis) {}

  int64_t Days() const { return ms_ / 86400000; }
  int64_t Hours() const { return ms_ / 3600000 % 24; }
  int64_t Minutes() const { return ms_ / 60000 % 60; }
  int64_t Seconds() const { return ms_ / 1000 % 60; }
  int64_t Milliseconds() const { return ms_ % 1000; }
  double TotalSeconds() const { return static_cast<double>(ms_) / 1000.0; }
  double TotalMinutes() const { return static_cast<double>(ms_) / 60000.0; }
  double TotalHours() const { return static_cast<double>(ms_) / 3600000.0; }
  double TotalDays() const { return static_cast<double>(ms_) / 86400000.0; }
  int64_t TotalMillis() const { return ms_; }

 private:
  int64_t ms_ = 0;
};

inline TimeSpanValue operator-(const DateTimeValue& a, const DateTimeValue& b) {
  return TimeSpanValue(a.Millis() - b.Millis());
}

// Reads text with a pattern of the tokens above. The text may stop after
// the day at a token boundary ("2016-03-10" with "yyyy-MM-dd HH:mm:ss.f",
// "20160310" with "%Y%m%d%H%M%S"); missing parts are 0. Doubled tokens and
// %-tokens take exactly their width, single-letter ones 1 or 2 digits, an f
// run 1 to 9 digits. Surrounding blanks are ignored; anything else that
// does not fit gives nothing.
std::optional<DateTimeValue> ParseDateTime(std::string_view text, std::string_view pattern);

// Reads any date-time text the host writes or receives: fourteen digits
// (yyyyMMddHHmmss), eight digits (yyyyMMdd), or "yyyy-MM-dd[ HH:mm[:ss[.f]]]"
// with "-" or "/" in the date, one or two digits per part and " " or "T"
// before the time.
std::optional<DateTimeValue> ParseDateTimeText(std::string_view text);

}  // namespace host
