/*
 * Edits a player's state in place when a monster arrives: AddNewMonster appends a record to
 * "role", then passes the species to RecordGallerySpecies, which lists each id once.
 */
#include "server/GalleryRules.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "server/StateEdits.h"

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
    // Whole entries are compared, so 12 is not found inside 112.
    if (std::string_view(list).substr(start, end - start) == monsterId) return false;
    start = end + 1;
  }
  // A separator goes in only where one is missing: "5;7" plus 9 becomes "5;7;9".
  if (!list.empty() && list.back() != ';') list += ';';
  list += monsterId;
  g = list;
  return true;
}

std::string AddNewMonster(Json& state, std::string_view species) {
  Json& roles = state["role"];
  if (!roles.is_array()) roles = Json::array();
  int64_t top = 0;
  for (const Json& rec : roles) {
    const auto f = Split(TextOf(rec), ';');
    // A UCID that is not a whole number counts as 0, so an empty list starts at 1.
    if (!f.empty()) top = std::max<int64_t>(top, WholeNumber(f[0]).value_or(0));
  }
  const std::string record = std::to_string(top + 1) + ";" + std::string(species) + ";1;1;0;1;0;0;0;0;0;0;0";
  roles.push_back(record);
  RecordGallerySpecies(state, species);
  return record;
}

}  // namespace server
