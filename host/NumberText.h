#pragma once
#include <cstdint>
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

// Lenient reader used where text from tables or replies feeds arithmetic:
// an integer or decimal prefix counts, anything else is 0.
double ToNumber(std::string_view text);
// Same, as a 64-bit integer (decimals cut toward zero).
int64_t ToInt64(std::string_view text);

}  // namespace host
