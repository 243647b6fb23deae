/*
 * Converts between milliseconds since 1970-01-01, calendar fields and text. Values are built
 * through FromMillis, which derives the fields from the count, so the two stay in step; FromParts
 * and the Add methods work out a count first and then go the same way. Writing and reading both
 * split their pattern with Tokenize. The arithmetic applies Gregorian rules to all years and knows
 * no time zone.
 */
#include "host/native/DateTime.h"

#include <cmath>
#include <vector>

namespace host {

namespace {
constexpr int64_t kMsPerDay = 86400000;

// Rounds towards minus infinity, where C++ division rounds towards zero. Times before 1970 depend
// on it: -1 ms must fall on day -1, leaving 86399999 ms as the time of day, and not on day 0 with
// a negative rest.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

enum class Field { Literal, Year, Year2, Month, Day, Hour24, Hour12, Minute, Second, Fraction };

struct Token {
  Field field = Field::Literal;
  int width = 0;        // digits written/read; 0 for literals
  bool exact = true;    // reading: exactly width digits (else 1..width)
  std::string literal;  // Literal only
};

// Splits a pattern into tokens; shared by writing and reading.
std::vector<Token> Tokenize(std::string_view p) {
  std::vector<Token> out;
  // Neighbouring literal pieces are joined into one token, so quoted and plain text side by side
  // act as a single separator.
  auto lit = [&](std::string_view s) {
    if (!out.empty() && out.back().field == Field::Literal)
      out.back().literal.append(s);
    else
      out.push_back({Field::Literal, 0, true, std::string(s)});
  };
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '%' && i + 1 < p.size()) {
      char f = p[i + 1];
      i += 2;
      // After a percent sign the letters follow strftime: %M is the minute and %m the month, the
      // reverse of the bare letters further down. An unknown letter stays in the text together
      // with its percent sign.
      switch (f) {
        case 'Y': out.push_back({Field::Year, 4, true, {}}); break;
        case 'm': out.push_back({Field::Month, 2, true, {}}); break;
        case 'd': out.push_back({Field::Day, 2, true, {}}); break;
        case 'H': out.push_back({Field::Hour24, 2, true, {}}); break;
        case 'M': out.push_back({Field::Minute, 2, true, {}}); break;
        case 'S': out.push_back({Field::Second, 2, true, {}}); break;
        case '%': lit("%"); break;
        default: lit(p.substr(i - 2, 2));
      }
      continue;
    }
    if (c == '\'') {
      size_t end = p.find('\'', i + 1);
      // An unclosed quote takes the rest of the pattern as literal text.
      if (end == std::string_view::npos) end = p.size();
      lit(p.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < p.size() && p[i + run] == c) ++run;
    Field field = Field::Literal;
    switch (c) {
      // Three or more y mean the four-digit year; one or two mean the two-digit year.
      case 'y': field = run >= 3 ? Field::Year : Field::Year2; break;
      case 'M': field = Field::Month; break;
      case 'd': field = Field::Day; break;
      case 'H': field = Field::Hour24; break;
      case 'h': field = Field::Hour12; break;
      case 'm': field = Field::Minute; break;
      case 's': field = Field::Second; break;
      case 'f': field = Field::Fraction; break;
      default: break;
    }
    // Runs longer than two, such as "MMM", have no meaning here and are kept as literal text; only
    // year and fraction runs may be longer.
    if (field == Field::Literal || (field != Field::Year && field != Field::Fraction && run > 2)) {
      lit(p.substr(i, run));
    } else if (field == Field::Year) {
      out.push_back({Field::Year, 4, true, {}});
    } else if (field == Field::Year2) {
      out.push_back({Field::Year2, 2, true, {}});
    } else if (field == Field::Fraction) {
      out.push_back({Field::Fraction, static_cast<int>(std::min<size_t>(run, 9)), false, {}});
    } else {
      // A doubled letter wants two digits, while a single one reads one or two and writes no
      // leading zero: for May, "MM" gives "05" and "M" gives "5".
      out.push_back({field, 2, run == 2, {}});
    }
    i += run;
  }
  return out;
}

// The minimum width counts digits only, with the sign in front: -5 at width 4 gives "-0005".
void AppendNumber(std::string& out, int64_t v, int minWidth) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) out.push_back('-');
  for (int k = static_cast<int>(digits.size()); k < minWidth; ++k) out.push_back('0');
  out += digits;
}

std::string_view Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Counts days from 1970-01-01 using years that start in March, so the leap day comes last and the
// month lengths follow one formula. An era is 400 years or 146097 days. For 2000-03-01 the era is
// 5 and the day within it 0, so the result is 5 * 146097 - 719468 = 11017.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February belong to the previous March-based year; CivilFromDays adds that year
  // back at its end.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil, using the same March-based years. The terms with 1460, 36524 and 146096
// take the leap days out of the day number, so that dividing by 365 gives the right year even on
// the last day of a leap year.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

DateTimeValue DateTimeValue::FromMillis(int64_t ms) {
  DateTimeValue v;
  v.millis_ = ms;
  int64_t days = FloorDiv(ms, kMsPerDay);
  int64_t rest = ms - days * kMsPerDay;
  CivilFromDays(days, v.year_, v.month_, v.day_);
  v.hour_ = static_cast<int>(rest / 3600000);
  v.minute_ = static_cast<int>(rest / 60000 % 60);
  v.second_ = static_cast<int>(rest / 1000 % 60);
  v.ms_ = static_cast<int>(rest % 1000);
  return v;
}

// Returns nothing for a part out of range instead of carrying it over, so 30 February and second
// 60 are refused. Years run from 1 to 9999.
std::optional<DateTimeValue> DateTimeValue::FromParts(int64_t y, int mo, int d, int h, int mi, int s, int ms) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
    return std::nullopt;
  int64_t days = DaysFromCivil(y, mo, d);
  return FromMillis(days * kMsPerDay + ((h * 60LL + mi) * 60 + s) * 1000 + ms);
}

// Sunday is 0. The remainder can be negative before 1970 and is moved up by 7: day -5 gives -1,
// then 6, a Saturday.
int DateTimeValue::DayOfWeek() const {
  int64_t days = FloorDiv(millis_, kMsPerDay);
  int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

DateTimeValue DateTimeValue::Date() const { return FromMillis(FloorDiv(millis_, kMsPerDay) * kMsPerDay); }

DateTimeValue DateTimeValue::AddDays(double days) const {
  if (!std::isfinite(days)) return *this;
  // Beyond a few hundred thousand years the result means nothing; keep it finite.
  days = std::fmax(-1e8, std::fmin(1e8, days));
  // At the limit of 1e8 days the product is 8.64e15, still below 2^53, so the double holds whole
  // milliseconds exactly and the cast cannot overflow. Fractions of a day count: 0.5 adds 43200000
  // ms.
  return FromMillis(millis_ + static_cast<int64_t>(std::llround(days * static_cast<double>(kMsPerDay))));
}

// Counts months from year 0, moves along that line and splits the total again. The day is cut to
// the length of the new month and the time of day is kept: 2024-01-31 plus one month gives total
// 24289, so year 2024, month 2, day 29. Adding a month and taking it away may therefore not return
// to the starting day.
DateTimeValue DateTimeValue::AddMonths(int64_t months) const {
  months = std::max<int64_t>(-1200000, std::min<int64_t>(1200000, months));
  int64_t total = year_ * 12 + (month_ - 1) + months;
  int64_t y = FloorDiv(total, 12);
  int m = static_cast<int>(total - y * 12) + 1;
  int d = std::min(day_, DaysInMonth(y, m));
  int64_t timeOfDay = millis_ - FloorDiv(millis_, kMsPerDay) * kMsPerDay;
  return FromMillis(DaysFromCivil(y, m, d) * kMsPerDay + timeOfDay);
}

std::string DateTimeValue::Tostring(std::string_view pattern) const {
  std::string out;
  for (const Token& t : Tokenize(pattern)) {
    switch (t.field) {
      case Field::Literal: out += t.literal; break;
      case Field::Year: AppendNumber(out, year_, 4); break;
      // The double remainder keeps the result from 0 to 99 for negative years too.
      case Field::Year2: AppendNumber(out, ((year_ % 100) + 100) % 100, 2); break;
      case Field::Month: AppendNumber(out, month_, t.exact ? 2 : 1); break;
      case Field::Day: AppendNumber(out, day_, t.exact ? 2 : 1); break;
      case Field::Hour24: AppendNumber(out, hour_, t.exact ? 2 : 1); break;
      // Hours 0 and 12 are both written as 12, and 13 as 1.
      case Field::Hour12: AppendNumber(out, hour_ % 12 == 0 ? 12 : hour_ % 12, t.exact ? 2 : 1); break;
      case Field::Minute: AppendNumber(out, minute_, t.exact ? 2 : 1); break;
      case Field::Second: AppendNumber(out, second_, t.exact ? 2 : 1); break;
      case Field::Fraction: {
        // Adding 1000 keeps the leading zeros: 7 ms becomes "1007", then "007". Shorter widths cut
        // digits without rounding and longer ones append zeros.
        std::string f = std::to_string(1000 + ms_).substr(1);  // three digits
        while (static_cast<int>(f.size()) < t.width) f.push_back('0');
        out += f.substr(0, static_cast<size_t>(t.width));
        break;
      }
    }
  }
  return out;
}

std::optional<DateTimeValue> ParseDateTime(std::string_view text, std::string_view pattern) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  const std::vector<Token> tokens = Tokenize(pattern);
  int64_t year = -1;
  int month = -1, day = -1, hour = 0, minute = 0, second = 0, ms = 0;
  size_t pos = 0;
  // Tells a text that ends after a number from one that ends after a separator. With the pattern
  // "yyyy-M-d H:m:s.f", "2024-05-06 10" is accepted, but "2024-05-06 10:" is refused.
  bool afterNumber = false;
  for (const Token& t : tokens) {
    if (pos == text.size()) {
      // The text may stop early once it has named a whole day, after a number.
      if (year >= 0 && month >= 0 && day >= 0 && afterNumber) break;
      return std::nullopt;
    }
    afterNumber = t.field != Field::Literal;
    if (t.field == Field::Literal) {
      for (char c : t.literal) {
        if (pos == text.size()) return std::nullopt;  // stopped inside a separator
        char got = text[pos];
        // A space in the pattern also accepts the T of ISO 8601 texts.
        bool ok = got == c || (c == ' ' && got == 'T');
        if (!ok) return std::nullopt;
        ++pos;
      }
      continue;
    }
    size_t start = pos;
    // A fraction may have up to nine digits whatever its width in the pattern, so the sum below
    // stays far inside 64 bits.
    size_t maxDigits = t.field == Field::Fraction ? 9 : static_cast<size_t>(t.width);
    while (pos < text.size() && pos - start < maxDigits && IsDigit(text[pos])) ++pos;
    size_t n = pos - start;
    if (n == 0 || (t.exact && n != maxDigits)) return std::nullopt;
    int64_t v = 0;
    for (size_t k = start; k < pos; ++k) v = v * 10 + (text[k] - '0');
    switch (t.field) {
      case Field::Year: year = v; break;
      case Field::Year2: year = 2000 + v; break;
      case Field::Month: month = static_cast<int>(v); break;
      case Field::Day: day = static_cast<int>(v); break;
      case Field::Hour24:
      case Field::Hour12: hour = static_cast<int>(v); break;
      case Field::Minute: minute = static_cast<int>(v); break;
      case Field::Second: second = static_cast<int>(v); break;
      case Field::Fraction: {
        // Keep milliseconds: "5" is 500 ms, "12345" is 123 ms.
        int64_t scaled = v;
        size_t digits = n;
        while (digits < 3) scaled *= 10, ++digits;
        while (digits > 3) scaled /= 10, --digits;
        ms = static_cast<int>(scaled);
        break;
      }
      default: break;
    }
  }
  // Text left over after the last token makes the whole parse fail.
  if (pos != text.size()) return std::nullopt;
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  return DateTimeValue::FromParts(year, month, day, hour, minute, second, ms);
}

std::optional<DateTimeValue> ParseDateTimeText(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool allDigits = true;
  for (char c : text) allDigits = allDigits && IsDigit(c);
  if (allDigits) {
    // Eight digits are a date and fourteen a date with time. Ten or twelve must be stopped here,
    // because ParseDateTime accepts a text that ends after the hour or minute.
    if (text.size() != 14 && text.size() != 8) return std::nullopt;
    return ParseDateTime(text, "%Y%m%d%H%M%S");
  }
  // The fifth character picks the separator, which works because both patterns start with a
  // four-digit year.
  if (text.size() > 4 && text[4] == '/') return ParseDateTime(text, "yyyy/M/d H:m:s.f");
  return ParseDateTime(text, "yyyy-M-d H:m:s.f");
}

}  // namespace host
