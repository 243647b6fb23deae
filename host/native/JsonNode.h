#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

enum class JsonKind : uint8_t { Null, Bool, Number, String, Array, Object };

// The parsed form of one JSON text: a flat node table in document order,
// with every key, string and number kept as written (numbers as their
// decimal lexeme, so a 19-digit id or "2.50" come back unchanged).
struct JsonDoc {
  struct Node {
    JsonKind kind = JsonKind::Null;
    uint32_t keyOff = 0, keyLen = 0;      // member key, in objects
    uint32_t valOff = 0, valLen = 0;      // string/number/bool text
    uint32_t kidsOff = 0, kidsCount = 0;  // containers: into kids
  };
  std::vector<Node> nodes;
  std::vector<uint32_t> kids;
  std::string pool;

  std::string_view Key(const Node& n) const { return {pool.data() + n.keyOff, n.keyLen}; }
  std::string_view Val(const Node& n) const { return {pool.data() + n.valOff, n.valLen}; }
};

// A node of a parsed document: an object read by key, an array read by
// index from 0, or a scalar. Holding a node keeps its document alive.
class JsonNode {
 public:
  JsonNode(std::shared_ptr<const JsonDoc> doc, uint32_t index) : doc_(std::move(doc)), index_(index) {}

  JsonKind Kind() const { return node().kind; }
  bool IsObject() const { return Kind() == JsonKind::Object; }
  bool IsArray() const { return Kind() == JsonKind::Array; }
  bool IsContainer() const { return IsObject() || IsArray(); }

  // Items of an array or members of an object; 0 for scalars.
  size_t Count() const { return IsContainer() ? node().kidsCount : 0; }
  // Object member by key; with a repeated key the last one wins.
  std::optional<JsonNode> Get(std::string_view key) const;
  // Array item or object member by position.
  std::optional<JsonNode> At(size_t i) const;
  // Key of the i-th object member ("" otherwise).
  std::string_view KeyAt(size_t i) const;

  // The value as text: a string unquoted, a number as written, a boolean as
  // "true"/"false", an object or array as compact JSON; nothing for null.
  std::optional<std::string> Text() const;
  // Compact JSON of this node (null gives "null").
  std::string ToJson() const;

 private:
  const JsonDoc::Node& node() const { return doc_->nodes[index_]; }
  std::shared_ptr<const JsonDoc> doc_;
  uint32_t index_;
};

// Parses strict JSON (RFC 8259; a leading byte-order mark is skipped);
// nothing for empty or malformed text, invalid UTF-8 in strings, trailing
// garbage, or nesting deeper than kMaxJsonDepth. A number too large for a
// double is still accepted, since numbers are kept as text. *errorAt gets
// the failing byte offset.
inline constexpr int kMaxJsonDepth = 512;
std::optional<JsonNode> ParseJson(std::string_view text, size_t* errorAt = nullptr);

// An object's members as key -> value text, in the order of the text.
// A repeated key keeps its first place and its last value; null reads "".
class JsonMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  const std::string* Find(std::string_view key) const;
  std::vector<std::string> Keys() const;

  // Appends, or replaces the value of an existing key in place.
  void Set(std::string key, std::string value);
  // For builders that already know the key is new / where it sits.
  void AppendNew(std::string key, std::string value) { entries_.emplace_back(std::move(key), std::move(value)); }
  void ReplaceAt(size_t i, std::string value) { entries_[i].second = std::move(value); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace host
