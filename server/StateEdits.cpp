/*
 * Edits a stored player state whose resources sit in one ';'-separated "game" text and whose items
 * sit in JSON maps keyed by id. Amounts and ids may arrive as text, and the parsing helpers turn
 * them into finite numbers before they are compared or added. GameFieldOf is asked first, so an id
 * with a field there never reaches the item maps. Counting and granting search those maps in the
 * same order, so both find the same stack.
 */
#include "server/StateEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Common/define.h"
#include "host/NumberText.h"

namespace server {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, sep))
    if (!piece.empty()) out.push_back(piece);
  return out;
}

std::string Join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, sep) : std::string()) + parts[i];
  return out;
}

double Number(const std::string& t) {
  if (t.empty()) return 0;
  char* end = nullptr;
  // strtod takes the leading number and ignores the rest, so "12x" gives 12; "1e400" overflows to
  // infinity and becomes 0.
  const double v = std::strtod(t.c_str(), &end);
  return std::isfinite(v) ? v : 0;
}

int64_t IntegerIn(double v) { return host::IntegerOf<int64_t>(v).value_or(0); }
int64_t IntegerIn(const std::string& t) { return IntegerIn(Number(t)); }

std::optional<int64_t> WholeNumber(const std::string& t) {
  // Eighteen digits always fit int64_t, so stoll below cannot throw; a sign, a space or a 19th
  // digit gives nothing.
  if (t.empty() || t.size() > 18 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoll(t);
}

// The shortest text of a number, as the client writes the fields it adds to.
std::string NumberText(double v) {
  // Below 9e15 a double holds whole numbers exactly and the cast fits: 1500.0 becomes "1500",
  // while 2.5 goes on to the "%.14g" form.
  if (std::fabs(v) < 9e15 && v == std::floor(v)) return std::to_string(static_cast<int64_t>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

std::string TextOf(const Json& j) { return j.is_string() ? j.get<std::string>() : j.is_null() ? "" : j.dump(); }

const char* ItemMapOf(int64_t id) {
  using namespace game;
  if (IsMagicBoxId(id)) return "magicbox";
  if (IsExpBookId(id)) return "expbook";
  if (IsGoldBookId(id)) return "goldbook";
  if (IsReelId(id)) return "reel";
  if (IsStoneId(id)) return "stone";
  if (IsPropId(id)) return "prop";
  return nullptr;  // relics and ids in no range: not kept in the item maps
}

std::optional<GameField> GameFieldOf(int64_t id) {
  switch (id) {
    case game::Item_Experience: return kExperience;
    case game::Item_Gold: return kGold;
    case game::Item_Diamond: return kDiamond;
    case game::Item_SoulStone: return kSoulNum;
    case game::Item_VitPoint: return kVit;
    case game::RICEROLL_ID: return kRiceRoll;
    case game::Item_PvpPoint: return kPvpPoint;
    case game::VIT_LIMIT_ID: return kVitLimit;
    case game::GUAJI_LIMIT_ID: return kGuaJiLimit;
    case game::BACKPACK_LIMIT_ID: return kBackPackLimit;
    case game::MONSTER_LIMIT_ID: return kHeroLimit;
    default: return std::nullopt;
  }
}

double ItemCount(const Json& state, int64_t id) {
  // The optional is tested, not its value, so a field numbered 0 still counts as a resource.
  if (auto field = GameFieldOf(id)) return GameValue(state, *field);
  for (const char* key : {"expbook", "goldbook", "reel", "magicbox", "stone", "prop"}) {
    auto m = state.find(key);
    if (m == state.end() || !m->is_object()) continue;
    for (auto it = m->begin(); it != m->end(); ++it)
      if (IntegerIn(it.key()) == id) return Number(TextOf(it.value()));
  }
  return 0;
}

void GrantToState(Json& state, const std::string& id, const std::string& num) {
  const double amount = Number(num);
  const int64_t n = IntegerIn(id);
  if (auto field = GameFieldOf(n)) {
    auto parts = Split(state.contains("game") ? TextOf(state["game"]) : std::string(), ';');
    // A missing or too short "game" text is left as it is, since there is no piece to add to.
    if (parts.size() <= *field) return;
    // Unlike an item stack, a field has no floor at 0: 50 with -80 becomes -30, so a spender must
    // check the balance first.
    parts[*field] = NumberText(Number(parts[*field]) + amount);
    state["game"] = Join(parts, ';');
    return;
  }
  // A held stack first, in the client's search order.
  for (const char* key : {"expbook", "goldbook", "reel", "magicbox", "stone", "prop"}) {
    if (!state.contains(key) || !state[key].is_object()) continue;
    Json& m = state[key];
    for (auto it = m.begin(); it != m.end(); ++it) {
      if (IntegerIn(it.key()) != n) continue;
      // Spending more than the stack holds stops at 0: 3 with -5 gives 0, and the entry is erased.
      const double count = std::max(0.0, Number(TextOf(it.value())) + amount);
      if (count == 0)
        m.erase(it.key());
      else
        it.value() = count == std::floor(count) ? Json(static_cast<int64_t>(count)) : Json(count);
      // Leaving at once matters after the erase, which invalidates the iterator the loop would
      // advance.
      return;
    }
  }
  const char* key = ItemMapOf(n);
  // No stack is held at this point, so a spend changes nothing.
  if (!key || amount <= 0) return;
  if (!state.contains(key) || !state[key].is_object()) state[key] = Json::object();
  state[key][std::to_string(n)] = amount == std::floor(amount) ? Json(static_cast<int64_t>(amount)) : Json(amount);
}

}  // namespace server
