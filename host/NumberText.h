#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Numbers written as text: integral values without a decimal point, others in
// their shortest fixed form of at most 14 significant digits (never exponent form).
std::string NumberText(double v);
std::string NumberText(int64_t v);
inline std::string NumberText(int v) { return NumberText(static_cast<int64_t>(v)); }

// Strict readers over the whole text (surrounding blanks allowed); nothing on failure.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Whether the text is one or more ASCII digits and nothing else (ids that may
// exceed every integer type are compared as such texts).
bool IsAllDigits(std::string_view text);

// The one way a number from a reply or a stored record becomes an integer:
// the value cut toward zero when that lies within T's range; nothing when it
// does not or the value is not finite. A plain cast of such a value (3e124 to
// an int) is undefined behaviour; callers take nothing as bad input.
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::optional<T> IntegerOf(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double t = std::trunc(v);
  // 2^digits is one past the largest value, and exact as a double.
  const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double lowest = std::numeric_limits<T>::is_signed ? -end : 0.0;
  if (!(t >= lowest && t < end)) return std::nullopt;
  return static_cast<T>(t);
}

// Lenient reader used where text from tables or replies feeds arithmetic:
// an integer or decimal prefix counts, anything else is 0.
double ToNumber(std::string_view text);
// Same, as a 64-bit integer (decimals cut toward zero).
int64_t ToInt64(std::string_view text);

}  // namespace host
