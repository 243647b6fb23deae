/*
 * Converts between numbers and text without depending on the locale for the result's form. The
 * strict readers demand that the whole trimmed text be a number, while the lenient ones accept a
 * numeric prefix and fall back to 0. Real numbers that turn out whole are handed to the integer
 * writer, so they carry no decimal point.
 */
#include "host/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {
std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
    t.remove_suffix(1);
  return t;
}
}  // namespace

std::string NumberText(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string NumberText(double v) {
  if (std::isnan(v)) return "0";
  if (std::isinf(v)) return v > 0 ? "1e308" : "-1e308";
  if (v == 0) return "0";
  // The bound lies just below 2^63, so the cast cannot overflow.
  if (v == std::trunc(v) && std::fabs(v) < 9.2e18) return NumberText(static_cast<int64_t>(v));
  // Round to 14 significant digits, then print the shortest fixed form of that.
  char sci[40];
  // One digit before the point and 13 after make 14, so 0.1 + 0.2 comes out as 0.3.
  std::snprintf(sci, sizeof sci, "%.13e", v);
  double rounded = std::strtod(sci, nullptr);
  // Rounding can make a fraction whole: 0.99999999999999989 becomes 1 and is written as an
  // integer.
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 9.2e18)
    return NumberText(static_cast<int64_t>(rounded));
  // Fixed form is long at the extremes: the smallest doubles need over 320 characters.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus, so it is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses "12a", and a value beyond 64 bits fails through the error code.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan", hence the finite check.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

double ToNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

// Integers are tried first because a double loses exactness above 2^53. "12abc" gives 12, "1.5e3"
// goes through ToNumber and gives 1500, and a number too large for 64 bits gives 0.
int64_t ToInt64(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t i = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), i);
  // A whole prefix that stops at a decimal point or an exponent is read as a real number.
  if (r.ec == std::errc() && (r.ptr == text.data() + text.size() || (*r.ptr != '.' && *r.ptr != 'e' && *r.ptr != 'E')))
    return i;
  return IntegerOf<int64_t>(ToNumber(text)).value_or(0);
}

}  // namespace host
