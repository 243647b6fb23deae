#include "server/GalleryRules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace server {

bool RecordGallerySpecies(Json& state, std::string_view monsterId) {
  if (monsterId.empty() || !std::all_of(monsterId.begin(), monsterId.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  if (!state.is_object()) return false;
  if (!state.contains("gallery")) state["gallery"] = "";
  Json& g = state["gallery"];
  if (!g.is_string()) return false;
  std::string list = g.get<std::string>();
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (std::string_view(list).substr(start, end - start) == monsterId) return false;
    start = end + 1;
  }
  if (!list.empty() && list.back() != ';') list += ';';
  list += monsterId;
  g = list;
  return true;
}

}  // namespace server
