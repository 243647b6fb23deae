/*
 * Builds the query text of a request and splits a reply at its first bar. BuildQuery and
 * QueryBuilder::Add both write the key as it is and pass the value to AppendPercentEncoded, which
 * appends to the caller's string, so the same pairs give the same text by either route. The split
 * functions copy nothing: their views last only as long as the reply text they were given.
 */
#include "Common/NetText.h"

#include <array>

namespace game {

namespace {
constexpr std::array<bool, 256> MakeUnreserved() {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  t['-'] = t['_'] = t['.'] = t['~'] = true;
  return t;
}
constexpr std::array<bool, 256> kUnreserved = MakeUnreserved();
constexpr char kHex[] = "0123456789ABCDEF";
}  // namespace

void AppendPercentEncoded(std::string& out, std::string_view value) {
  out.reserve(out.size() + value.size() * 3);
  for (char ch : value) {
    // Plain char may be signed, and a byte of a Chinese character would then index the table below
    // zero; going through unsigned char keeps the index within 0 to 255.
    const auto b = static_cast<unsigned char>(ch);
    if (kUnreserved[b]) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high half of the byte comes first: ';' is 0x3B and gives '3', then 'B'.
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
}

std::string PercentEncode(std::string_view value) {
  std::string out;
  AppendPercentEncoded(out, value);
  return out;
}

std::string BuildQuery(std::span<const QueryPair> pairs) {
  std::string out;
  size_t guess = 0;
  for (const auto& p : pairs) guess += p.key.size() + p.value.size() * 3 + 2;
  out.reserve(guess);
  for (const auto& p : pairs) {
    if (!out.empty()) out.push_back('&');
    out.append(p.key);
    out.push_back('=');
    AppendPercentEncoded(out, p.value);
  }
  return out;
}

QueryBuilder& QueryBuilder::Add(std::string_view key, std::string_view value) {
  if (!text_.empty()) text_.push_back('&');
  text_.append(key);
  text_.push_back('=');
  AppendPercentEncoded(text_, value);
  return *this;
}

namespace {
template <class S>
std::string Join(std::span<const S> fields, char sep) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(sep);
    out.append(fields[i]);
  }
  return out;
}
}  // namespace

std::string JoinFields(std::span<const std::string> fields, char sep) { return Join(fields, sep); }
std::string JoinFields(std::span<const std::string_view> fields, char sep) { return Join(fields, sep); }

std::string_view GetNetMsg(std::string_view reply) {
  const size_t bar = reply.find('|');
  return bar == std::string_view::npos ? reply : reply.substr(0, bar);
}

std::optional<std::string_view> GetNetData(std::string_view reply) {
  const size_t bar = reply.find('|');
  // Without a bar there is no data at all, which differs from "7|", whose data is present but
  // empty.
  if (bar == std::string_view::npos) return std::nullopt;
  return reply.substr(bar + 1);
}

}  // namespace game
