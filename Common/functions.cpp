/*
 * Builds display and record text and guards calls into the scene. The wrappers that clone or
 * destroy test the object's handle before passing it on. The text functions read string views and,
 * FormatTabView aside, return strings of their own. Number and time variants meet in one place
 * each: ToBigNum scales large values, SecondsToMinuteText splits a count into fields, and their
 * double entry points first replace input that cannot be shown.
 */
#include "Common/functions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/scene/SceneGraph.h"

namespace game {

void print(host::Log& log, std::string_view text) { log.Info(text); }
void log(host::Log& log, std::string_view text) { log.Info(text); }
void warn(host::Log& log, std::string_view text) { log.Warning(text); }
void error(host::Log& log, std::string_view text) { log.Error(text); }

host::ObjRef find(const host::SceneGraph& scene, std::string_view path) { return scene.Find(path); }

host::ObjRef newobject(host::SceneGraph& scene, host::ObjRef original, host::ObjRef parent) {
  // Only the original is tested; parent goes to Clone as given.
  if (!scene.IsAlive(original)) return {};
  return scene.Clone(original, parent);
}

void destroy(host::SceneGraph& scene, host::ObjRef obj) {
  if (scene.IsAlive(obj)) scene.Destroy(obj);
}

void destroyImmediate(host::SceneGraph& scene, host::ObjRef obj) {
  if (scene.IsAlive(obj)) scene.DestroyImmediate(obj);
}

// Liveness is tested when the delay is requested, not when it runs out.
void destroyTime(host::SceneGraph& scene, host::ObjRef obj, double seconds) {
  if (scene.IsAlive(obj)) scene.DestroyAfter(obj, seconds);
}

namespace {
// Upper bound of the field count, so the list grows once.
size_t MaxFields(std::string_view text, char sep) {
  // A text with k separators holds at most k + 1 fields: "12;;5;" reserves 4 slots and fills 2.
  size_t n = 1;
  for (char c : text) n += (c == sep);
  return n;
}
}  // namespace

std::vector<std::string> FormatTab(std::string_view text, char sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  out.reserve(MaxFields(text, sep));
  ForEachField(text, sep, [&](std::string_view f) { out.emplace_back(f); });
  return out;
}

std::vector<std::string_view> FormatTabView(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  out.reserve(MaxFields(text, sep));
  ForEachField(text, sep, [&](std::string_view f) { out.push_back(f); });
  return out;
}

namespace {
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Rounds to 14 significant digits, the precision every number text carries.
double RoundSignificant14(double v) {
  char buf[40];
  // One digit before the point and 13 after it make 14. The longest finite result, sign and
  // exponent included, is well under 40 characters.
  std::snprintf(buf, sizeof buf, "%.13e", v);
  return std::strtod(buf, nullptr);
}

std::string Wrap(std::string_view open, std::string_view text, std::string_view close) {
  std::string out;
  out.reserve(open.size() + text.size() + close.size());
  out.append(open).append(text).append(close);
  return out;
}

// Callers pass 0 to 59, so 5 becomes "05". A negative digit such as -5 already has two characters
// and would get no zero.
std::string TwoDigits(int64_t v) {
  std::string t = host::NumberText(v);
  return t.size() < 2 ? "0" + t : t;
}

// C++ division truncates toward zero, so an inexact quotient of operands with different signs is
// lowered by one: -1 / 3600 gives 0, then -1. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

std::string Trim(std::string_view text) {
  // The second loop stops at b, so a text of blanks only ends with b == e and gives an empty
  // string without reading before the start.
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string Bold(std::string_view text) { return Wrap("[b]", text, "[-]"); }
std::string Bold(double v) { return Bold(std::string_view(host::NumberText(v))); }

std::string TextColor(std::string_view text, std::string_view colour) {
  std::string open;
  open.reserve(colour.size() + 2);
  open.append("[").append(colour).append("]");
  return Wrap(open, text, "[-]");
}
std::string TextColor(double v, std::string_view colour) {
  return TextColor(std::string_view(host::NumberText(v)), colour);
}

// Infinity and NaN show as 0, and negative numbers of any size stay unscaled. 999999 is still in
// thousands: 99999.9 hundredths are cut to 99999, giving "999.99K".
std::string ToBigNum(double v) {
  if (!std::isfinite(v)) v = 0;
  const char* unit = nullptr;
  double divisor = 1;
  if (v > 999999999) {
    unit = "B";
    divisor = 1e9;
  } else if (v > 999999) {
    unit = "M";
    divisor = 1e6;
  } else if (v > 999) {
    unit = "K";
    divisor = 1e3;
  }
  if (!unit) return host::NumberText(v);
  // Rounding the hundredths to 14 digits before the cut keeps exact values
  // such as 1.13 (113 hundredths) from falling to 112.99999999999999.
  double hundredths = std::trunc(RoundSignificant14(v / divisor * 100));
  return host::NumberText(hundredths / 100) + unit;
}

std::string ToBigNumInt(int64_t v) {
  // Small and negative values are written as integers; going through double could change the
  // digits of one below -2^53.
  if (v <= 999) return host::NumberText(v);
  return ToBigNum(static_cast<double>(v));
}

std::string ToBigNum(std::string_view text) { return ToBigNum(host::ToNumber(text)); }

// 3725 gives 1 hour and rest 125, so "1:02:05"; 65 gives "1:05". Because the hours are floored,
// rest is never negative, and -1 becomes hour -1 with rest 3599: "-1:59:59".
std::string SecondsToMinuteText(int64_t s) {
  const int64_t hours = FloorDiv(s, 3600);
  const int64_t rest = s - hours * 3600;  // 0 .. 3599
  const int64_t minutes = rest / 60;
  const int64_t secs = rest % 60;
  std::string out;
  if (hours != 0) {
    out = host::NumberText(hours);
    out += ':';
    out += TwoDigits(minutes);
  } else {
    out = host::NumberText(minutes);
  }
  out += ':';
  out += TwoDigits(secs);
  return out;
}

std::string GetSecondToMinute(double s) {
  if (!std::isfinite(s)) s = 0;
  s = std::floor(s);
  // Converting a double outside the int64_t range is undefined behaviour, so counts near that
  // limit are shown as zero.
  if (s >= 9.2e18 || s <= -9.2e18) s = 0;
  return SecondsToMinuteText(static_cast<int64_t>(s));
}

namespace {
// Shared by both FormatText overloads, whose values are string views or strings. Only fmt is
// searched, so a "%s" inside a value is copied as plain text. With the single value "3", "%s/%s"
// gives "3/".
template <class It>
std::string FillPercentS(std::string_view fmt, It begin, It end) {
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t i = 0;
  while (i < fmt.size()) {
    size_t p = fmt.find("%s", i);
    if (p == std::string_view::npos) {
      out.append(fmt.substr(i));
      break;
    }
    out.append(fmt.substr(i, p - i));
    if (begin != end) {
      out.append(std::string_view(*begin));
      ++begin;
    }
    i = p + 2;
  }
  return out;
}
}  // namespace

std::string FormatText(std::string_view fmt, std::initializer_list<std::string_view> values) {
  return FillPercentS(fmt, values.begin(), values.end());
}

std::string FormatText(std::string_view fmt, const std::vector<std::string>& values) {
  return FillPercentS(fmt, values.begin(), values.end());
}

}  // namespace game
