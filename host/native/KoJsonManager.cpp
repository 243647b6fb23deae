/*
 * Parses JSON text into nodes and reads values out of them by key or index; a read that fails
 * yields an empty optional, an empty map or the fallback. A caller starts with ToObject, steps
 * down through GetJsonRootData or GetJsonMapItem, which hand back only objects and arrays, and
 * takes the leaves as text. The overloads that take an optional pass its emptiness along, so a
 * chain of reads needs only one check at its end.
 */
#include "host/native/KoJsonManager.h"

#include <unordered_map>

#include "host/Log.h"

namespace host {

std::optional<JsonNode> KoJsonManager::ToObject(std::string_view text) const {
  size_t firstNonBlank = text.find_first_not_of(" \t\r\n");
  if (firstNonBlank == std::string_view::npos) return std::nullopt;  // absent or blank: no log
  size_t errorAt = 0;
  auto root = ParseJson(text, &errorAt);
  if (!root) {
    // The log pointer is optional (the constructor defaults it to null), so it is tested before
    // each use.
    if (log_)
      log_->Warning("KoJsonManager: text is not JSON (" + std::to_string(text.size()) + " bytes, error near byte " +
                    std::to_string(errorAt) + ")");
    return std::nullopt;
  }
  if (!root->IsContainer()) {
    if (log_) log_->Warning("KoJsonManager: JSON text holds a bare value, not an object");
    return std::nullopt;
  }
  return root;
}

std::optional<JsonNode> KoJsonManager::ToObject(const std::optional<std::string>& text) const {
  if (!text) return std::nullopt;
  return ToObject(std::string_view(*text));
}

std::optional<std::string> KoJsonManager::GetJsonRootString(const JsonNode& obj, std::string_view key) const {
  auto child = obj.Get(key);
  if (!child) return std::nullopt;
  return child->Text();
}

std::optional<std::string> KoJsonManager::GetJsonRootString(const std::optional<JsonNode>& obj,
                                                            std::string_view key) const {
  return obj ? GetJsonRootString(*obj, key) : std::nullopt;
}

std::optional<JsonNode> KoJsonManager::GetJsonRootData(const JsonNode& obj, std::string_view key) const {
  auto child = obj.Get(key);
  if (!child || !child->IsContainer()) return std::nullopt;
  return child;
}

std::optional<JsonNode> KoJsonManager::GetJsonRootData(const std::optional<JsonNode>& obj,
                                                       std::string_view key) const {
  return obj ? GetJsonRootData(*obj, key) : std::nullopt;
}

// A repeated key keeps its first position and takes its last value: {"a":1,"b":2,"a":3} gives a=3,
// then b=2.
JsonMap KoJsonManager::GetJsonMap(const JsonNode& obj) const {
  JsonMap map;
  if (!obj.IsObject()) return map;
  const size_t n = obj.Count();
  // Repeated keys are folded; large objects (the roster keyed by id) use an
  // index for that, small ones a scan.
  const bool indexed = n > 32;
  std::unordered_map<std::string_view, size_t> seen;
  for (size_t i = 0; i < n; ++i) {
    std::string_view key = obj.KeyAt(i);
    // A null value becomes empty text, so its key stays in the map, whereas GetJsonRootString
    // gives nothing for it.
    std::string text = obj.At(i)->Text().value_or(std::string());
    size_t at = SIZE_MAX;
    if (indexed) {
      // map.Count() is the position a new entry will take. For a key already present, emplace
      // changes nothing and returns the stored position, which is then overwritten below.
      auto [it, fresh] = seen.emplace(key, map.Count());
      if (!fresh) at = it->second;
    } else {
      for (size_t j = 0; j < map.Count(); ++j)
        if (map.Entries()[j].first == key) at = j;
    }
    if (at == SIZE_MAX)
      map.AppendNew(std::string(key), std::move(text));
    else
      map.ReplaceAt(at, std::move(text));
  }
  return map;
}

JsonMap KoJsonManager::GetJsonMap(const std::optional<JsonNode>& obj) const {
  return obj ? GetJsonMap(*obj) : JsonMap();
}

std::optional<JsonNode> KoJsonManager::GetJsonMapItem(const JsonNode& array, long long index) const {
  // A negative index is refused before the cast, since -1 would turn into the largest size_t.
  if (!array.IsArray() || index < 0) return std::nullopt;
  auto item = array.At(static_cast<size_t>(index));
  if (!item || !item->IsContainer()) return std::nullopt;
  return item;
}

std::optional<JsonNode> KoJsonManager::GetJsonMapItem(const std::optional<JsonNode>& array, long long index) const {
  return array ? GetJsonMapItem(*array, index) : std::nullopt;
}

std::string KoJsonManager::GetJsonString(const JsonNode& array, long long index, std::string_view fallback) const {
  if (!array.IsArray() || index < 0) return std::string(fallback);
  auto item = array.At(static_cast<size_t>(index));
  if (!item) return std::string(fallback);
  auto text = item->Text();
  return text ? *text : std::string(fallback);
}

std::string KoJsonManager::GetJsonString(const std::optional<JsonNode>& array, long long index,
                                         std::string_view fallback) const {
  return array ? GetJsonString(*array, index, fallback) : std::string(fallback);
}

}  // namespace host
