/*
 * Reads and writes single fields of the ";"-joined "game" text, splitting it on each call and
 * rejoining it on each change, so there is no parsed copy to keep in step.
 */
#include "server/rules/PlayerRecord.h"

#include "server/StateEdits.h"

namespace server {

double GameValue(const Json& state, GameField field) {
  auto it = state.find("game");
  if (it == state.end()) return 0;
  auto parts = Split(TextOf(*it), ';');
  return field < parts.size() ? Number(parts[field]) : 0;
}

void SetGameValue(Json& state, GameField field, double value) {
  auto parts = Split(state.contains("game") ? TextOf(state["game"]) : std::string(), ';');
  // A record too short for the field stays unchanged, and the caller is not told.
  if (parts.size() <= field) return;
  parts[field] = NumberText(value);
  state["game"] = Join(parts, ';');
}

std::string GameText(const Json& state, GameField field) {
  auto it = state.find("game");
  if (it == state.end()) return {};
  auto parts = Split(TextOf(*it), ';');
  return field < parts.size() ? parts[field] : std::string();
}

bool SetGameText(Json& state, GameField field, const std::string& text) {
  auto parts = Split(state.contains("game") ? TextOf(state["game"]) : std::string(), ';');
  // With 20 fields, index 20 is appended and 21 is refused, since it would leave a gap. Empty text
  // is refused too.
  if (field > parts.size() || text.empty()) return false;
  if (field == parts.size())
    parts.push_back(text);
  else
    parts[field] = text;
  state["game"] = Join(parts, ';');
  return true;
}

}  // namespace server
