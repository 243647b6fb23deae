#include "Logic/BattleRecord.h"

#include "Common/functions.h"

namespace game {

namespace {

// Fields filled by a split: every one must be there for the positions to hold.
template <class Record>
bool Complete(const Record& r) {
  for (size_t i = 0; i < Record::kSize; ++i)
    if (!r[i].present()) return false;
  return true;
}

bool ReadSide(const host::JsonNode& reply, std::string_view key, BattleSideStats* stats,
              std::vector<std::string>* roles, std::string* error) {
  auto side = reply.Get(key);
  if (!side || !side->IsObject()) {
    *error = "no side object \"" + std::string(key) + "\"";
    return false;
  }
  auto matrix = side->Get("matrix");
  auto matrixText = matrix ? matrix->Text() : std::nullopt;
  if (!matrixText || (matrix && matrix->IsContainer())) {
    *error = "\"" + std::string(key) + "\" has no \"matrix\" text";
    return false;
  }
  *stats = GetInitAttribute(*matrixText);
  if (!Complete(*stats)) {
    *error = "\"" + std::string(key) + "\" matrix \"" + *matrixText + "\" has fewer than six fields";
    return false;
  }
  auto r = side->Get("roles");
  auto rolesText = r && !r->IsContainer() ? r->Text() : std::nullopt;
  *roles = rolesText ? FormatTab(*rolesText, ';') : std::vector<std::string>{};
  return true;
}

bool ReadBuffs(const std::optional<host::JsonNode>& map, BuffList* out) {
  out->clear();
  if (!map) return true;  // an action without buffs
  if (!map->IsObject()) return false;
  out->reserve(map->Count());
  for (size_t i = 0; i < map->Count(); ++i) {
    auto v = map->At(i);
    auto text = v && !v->IsContainer() ? v->Text() : std::nullopt;
    if (!text) return false;
    out->push_back({std::string(map->KeyAt(i)), *text});
  }
  return true;
}

}  // namespace

void BattleFight::ClearFightFields() {
  AllyInitAttribute = {};
  EnemyInitAttribute = {};
  BattleTab.clear();
  A_BuffTab.clear();
  B_BuffTab.clear();
  BattleResult = -1;
}

void BattleFight::Clear() {
  ClearFightFields();
  allyRoles.clear();
  enemyRoles.clear();
}

BattleSideStats GetInitAttribute(std::string_view text) {
  BattleSideStats r;
  FillRecordFromText(r, text);
  return r;
}

BattleInfo GetBattleInfoTab(std::string_view text) {
  BattleInfo r;
  FillRecordFromText(r, text);
  return r;
}

const std::array<std::vector<int>, 4>& GetTeamTab() {
  // Slot 1 alone in front; lower slots at the middle of each row and higher
  // ones towards its ends, so a squad grows outward from the centre.
  static const std::array<std::vector<int>, 4> kRows = {{
      {1},
      {15, 3, 2, 14, 20},
      {17, 7, 5, 4, 6, 16},
      {19, 13, 11, 9, 8, 10, 12, 18},
  }};
  return kRows;
}

RowPlacement PlaceLineUp(const std::vector<std::string>& roles) {
  RowPlacement out;
  const auto& rows = GetTeamTab();
  for (size_t r = 0; r < rows.size(); ++r)
    for (int slot : rows[r])
      if (static_cast<size_t>(slot) <= roles.size()) out[r].emplace_back(slot, roles[slot - 1]);
  return out;
}

bool ReadBattleReply(const host::JsonNode& reply, BattleFight* out, std::string* error) {
  out->Clear();
  std::string why;
  auto fail = [&](std::string text) {
    out->Clear();
    if (error) *error = std::move(text);
    return false;
  };
  if (!ReadSide(reply, "I", &out->AllyInitAttribute, &out->allyRoles, &why)) return fail(why);
  if (!ReadSide(reply, "He", &out->EnemyInitAttribute, &out->enemyRoles, &why)) return fail(why);

  auto fight = reply.Get("fight");
  if (!fight || !fight->IsObject()) return fail("no \"fight\" object");
  auto rounds = fight->Get("rounds");
  if (rounds && !rounds->IsArray()) return fail("\"rounds\" is not a list");
  const size_t n = rounds ? rounds->Count() : 0;
  out->BattleTab.reserve(n);
  out->A_BuffTab.reserve(n);
  out->B_BuffTab.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto action = rounds->At(i);
    if (!action || !action->IsObject()) return fail("action " + std::to_string(i + 1) + " is not an object");
    auto data = action->Get("data");
    auto text = data && !data->IsContainer() ? data->Text() : std::nullopt;
    if (!text) return fail("action " + std::to_string(i + 1) + " has no \"data\" text");
    out->BattleTab.push_back(GetBattleInfoTab(*text));
    if (!Complete(out->BattleTab.back()))
      return fail("action " + std::to_string(i + 1) + " \"" + *text + "\" has fewer than sixteen fields");
    out->A_BuffTab.emplace_back();
    out->B_BuffTab.emplace_back();
    if (!ReadBuffs(action->Get("abuf"), &out->A_BuffTab.back()) ||
        !ReadBuffs(action->Get("bbuf"), &out->B_BuffTab.back()))
      return fail("action " + std::to_string(i + 1) + " has a buff map that is not a map of values");
  }
  auto code = fight->Get("resultCode");
  auto codeText = code && !code->IsContainer() ? code->Text() : std::nullopt;
  const Value result = codeText ? Value(*codeText) : Value();
  auto whole = result.whole();
  if (!whole || (*whole != BATTLEWIN && *whole != BATTLELOSE))
    return fail("\"resultCode\" \"" + (codeText ? *codeText : std::string()) + "\" is neither 0 nor 1");
  out->BattleResult = static_cast<int>(*whole);
  return true;
}

}  // namespace game
