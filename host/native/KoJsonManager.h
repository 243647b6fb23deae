#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/native/JsonNode.h"

namespace host {

class Log;

// The logic's JSON reader. Every read is total: a missing key, a wrong
// kind or an index out of range gives nothing (or the given default), never
// an exception. Value text follows JsonNode::Text: strings unquoted,
// numbers as written, "true"/"false", nested objects and arrays as compact
// JSON, and null as nothing (as a missing key).
class KoJsonManager {
 public:
  explicit KoJsonManager(Log* log = nullptr) : log_(log) {}

  // The root object (or array) of the text; nothing for an absent, empty or
  // malformed text and for a bare scalar. A malformed text logs one line.
  std::optional<JsonNode> ToObject(std::string_view text) const;
  std::optional<JsonNode> ToObject(const std::optional<std::string>& text) const;
  std::optional<JsonNode> ToObject(const std::string& text) const { return ToObject(std::string_view(text)); }
  std::optional<JsonNode> ToObject(const char* text) const {
    return text ? ToObject(std::string_view(text)) : std::nullopt;
  }

  std::optional<std::string> GetJsonRootString(const JsonNode& obj, std::string_view key) const;
  std::optional<std::string> GetJsonRootString(const std::optional<JsonNode>& obj, std::string_view key) const;

  // The child object or array under key; nothing when missing or a scalar.
  std::optional<JsonNode> GetJsonRootData(const JsonNode& obj, std::string_view key) const;
  std::optional<JsonNode> GetJsonRootData(const std::optional<JsonNode>& obj, std::string_view key) const;

  // An object's members as ordered key -> text (empty for non-objects).
  JsonMap GetJsonMap(const JsonNode& obj) const;
  JsonMap GetJsonMap(const std::optional<JsonNode>& obj) const;

  // The i-th item (from 0) of an array when it is an object or array.
  std::optional<JsonNode> GetJsonMapItem(const JsonNode& array, long long index) const;
  std::optional<JsonNode> GetJsonMapItem(const std::optional<JsonNode>& array, long long index) const;

  // The i-th item of an array as text; fallback when out of range or null.
  std::string GetJsonString(const JsonNode& array, long long index, std::string_view fallback = "") const;
  std::string GetJsonString(const std::optional<JsonNode>& array, long long index,
                            std::string_view fallback = "") const;

  // Items of an array, members of an object, 0 otherwise.
  size_t GetCount(const std::optional<JsonNode>& node) const { return node ? node->Count() : 0; }

 private:
  Log* log_;
};

}  // namespace host
