/*
 * Stores a player's three squads and the choice of the default one in the state of the section
 * entered last. Formation collects the UCIDs the player owns, has CheckSquad test each squad text
 * against them, and writes only when all three have passed. A refused request therefore leaves the
 * stored squads as they were.
 */
#include "server/FormationHandlers.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr size_t kMaxSquad = 20;
// Any number of 18 digits fits a signed 64-bit integer.
constexpr size_t kMaxUcidDigits = 18;

std::vector<std::string> SplitNonEmpty(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(sep, i);
    if (j == std::string::npos) j = text.size();
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

bool Digits(const std::string& s) {
  return !s.empty() && s.size() <= kMaxUcidDigits && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The UCIDs of the monsters in the state's "role" list (each record starts with its UCID).
std::set<std::string> OwnedUcids(const Json& state) {
  std::set<std::string> out;
  auto it = state.find("role");
  if (it == state.end() || !it->is_array()) return out;
  for (const Json& rec : *it) {
    if (!rec.is_string()) continue;
    auto fields = SplitNonEmpty(rec.get<std::string>(), ';');
    if (!fields.empty()) out.insert(fields[0]);
  }
  return out;
}

// The squad in its stored form, or nothing when the text breaks a rule.
std::optional<std::string> CheckSquad(const std::string& text, const std::set<std::string>& owned) {
  // An empty text has no entries and passes as an empty squad. Stray separators vanish, so ";7;;8"
  // is stored as "7;8".
  const auto entries = SplitNonEmpty(text, ';');
  if (entries.size() > kMaxSquad) return std::nullopt;
  std::set<std::string> seen;
  std::string out;
  for (const std::string& e : entries) {
    // UCIDs are compared as text, so "07" does not match an owned "7". The failed insert catches a
    // monster named twice, as in "7;8;7".
    if (!Digits(e) || !owned.count(e) || !seen.insert(e).second) return std::nullopt;
    if (!out.empty()) out += ';';
    out += e;
  }
  return out;
}

Reply Formation(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  // The squads go into the section the player entered last.
  Json* state = ctx.Player();
  if (!state || !state->is_object()) return s.Result(r.function, kResultNoSectionData);
  const std::string& def = r.Param("default");
  if (def != "s1" && def != "s2" && def != "s3") return s.Result(r.function, kResultInvalidInput);
  const auto owned = OwnedUcids(*state);
  // Results wait here until the last squad is checked, so that a bad third squad cannot leave the
  // first two saved.
  std::string squads[3];
  const char* keys[3] = {"s1", "s2", "s3"};
  for (int i = 0; i < 3; ++i) {
    auto checked = CheckSquad(r.Param(keys[i]), owned);
    if (!checked) {
      s.Log("Formation: squad " + std::string(keys[i]) + " of user " + std::to_string(who->uid) + " refused");
      return s.Result(r.function, kResultInvalidInput);
    }
    squads[i] = *checked;
  }
  // Indexing creates a null entry when there is none, and the next line makes it an object. Other
  // keys of an existing object are kept.
  Json& sudoku = (*state)["sudoku"];
  if (!sudoku.is_object()) sudoku = Json::object();
  sudoku["default"] = def;
  for (int i = 0; i < 3; ++i) sudoku[keys[i]] = squads[i];
  return s.Result(r.function, kResultOk);
}

}  // namespace

void RegisterFormationHandlers(GameServer& server) { server.RegisterHandler("Formation", Formation); }

}  // namespace server
