#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/NumberText.h"

// The texts of a request and of its reply: percent-encoded values, the query
// of ordered key=value pairs, and the split of a reply into its message id and
// its JSON text.
namespace game {

// Every UTF-8 byte of the value except A-Z a-z 0-9 - _ . ~ becomes "%" and two
// upper-case hex digits ("1;2;3" travels as "1%3B2%3B3").
std::string PercentEncode(std::string_view value);
void AppendPercentEncoded(std::string& out, std::string_view value);

// One parameter. Keys are fixed ASCII words and are never encoded.
struct QueryPair {
  std::string_view key;
  std::string_view value;
};

// "k1=v1&k2=v2..." in the given order, each value encoded; no leading "?" and
// no trailing "&"; an empty value gives "key=".
std::string BuildQuery(std::span<const QueryPair> pairs);
inline std::string BuildQuery(std::initializer_list<QueryPair> pairs) {
  return BuildQuery(std::span<const QueryPair>(pairs.begin(), pairs.size()));
}

// Builds a query pair by pair; numbers are written in their shortest decimal form.
class QueryBuilder {
 public:
  QueryBuilder& Add(std::string_view key, std::string_view value);
  QueryBuilder& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
  QueryBuilder& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
  QueryBuilder& Add(std::string_view key, double value) { return Add(key, std::string_view(host::NumberText(value))); }
  template <std::integral T>
  QueryBuilder& Add(std::string_view key, T value) {
    return Add(key, std::string_view(host::NumberText(static_cast<int64_t>(value))));
  }

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// Fields joined by a single separator, as a list travels inside one value.
std::string JoinFields(std::span<const std::string> fields, char sep);
std::string JoinFields(std::span<const std::string_view> fields, char sep);

// The message id of a reply "id|json": the text before the first "|", or the
// whole text when there is none. The view points into reply.
std::string_view GetNetMsg(std::string_view reply);
// The JSON text after the first "|" (possibly empty), nothing without a "|".
std::optional<std::string_view> GetNetData(std::string_view reply);

}  // namespace game
