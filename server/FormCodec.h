#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// Percent-encoding of one value: A-Z a-z 0-9 - _ . ~ stay, every other byte
// becomes %XX with upper-case hex.
std::string PercentEncode(std::string_view value);

// Decodes %XX (either case of hex); other bytes, '+' included, stand for
// themselves. Nothing when a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

// Splits "k1=v1&k2=v2" into decoded pairs in their order. Empty segments (a
// leading, doubled or trailing '&') are skipped. Nothing when a segment has no
// '=', an empty key, or bad percent-encoding.
std::optional<FormPairs> ParseForm(std::string_view body);

}  // namespace server
