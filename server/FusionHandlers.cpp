/*
 * Serves three requests that use up or rewrite a player's monsters: two become one, a list is
 * given up for soul stones and experience, or one hands its growth to another. Each handler gets
 * the section's state through Enter, splits "role" into a Roster, makes its checks, then edits the
 * values and writes the roster back. Refusals have to come before the first edit: a refusal is an
 * ordinary reply, after which the server still stores the state, and only an exception discards
 * the request's changes.
 */
#include "server/FusionHandlers.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/FusionRules.h"
#include "Logic/GameDataManager.h"
#include "host/native/DateTime.h"
#include "server/GalleryRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/SectionDates.h"
#include "server/rules/Achievements.h"

namespace server {

namespace {

constexpr const char* kSoulNotEnough = "821";
constexpr const char* kDiamondNotEnough = "811";
constexpr double kTransferCost = 200;

// The state's monster records by UCID text, with their place in "role".
struct Roster {
  // Runs parallel to ucids, so the index from Find addresses both. Handlers that drop entries
  // change fields alone; from then on the roster is good only for writing back.
  std::vector<std::vector<std::string>> fields;
  std::vector<std::string> ucids;
  int Find(const std::string& ucid) const {
    auto it = std::find(ucids.begin(), ucids.end(), ucid);
    return it == ucids.end() ? -1 : static_cast<int>(it - ucids.begin());
  }
};

Roster RosterOf(const Json& state) {
  Roster r;
  auto it = state.find("role");
  if (it == state.end() || !it->is_array()) return r;
  for (const Json& rec : *it) {
    auto f = Split(TextOf(rec), ';');
    // A record without fields still gets an entry, so later indexes stay aligned. The UCID is
    // copied before the move below empties f.
    r.ucids.push_back(f.empty() ? std::string() : f[0]);
    r.fields.push_back(std::move(f));
  }
  return r;
}

void WriteRoster(Json& state, const Roster& r) {
  Json list = Json::array();
  for (const auto& f : r.fields) list.push_back(Join(f, ';'));
  state["role"] = std::move(list);
}

std::shared_ptr<game::UserMonster> Record(const std::vector<std::string>& f) {
  return game::GameDataManager::GetUserMonster(Join(f, ';'));
}

bool IsLeader(const std::vector<std::string>& f) { return f.size() > 7 && Number(f[7]) != 0; }

// Canonical UCID text of a request value: whole, no sign.
std::optional<std::string> UcidParam(const std::string& text) {
  // Find and the squad checks compare text, so the number is written out again to match their
  // spelling.
  auto n = WholeNumber(text);
  if (!n) return std::nullopt;
  return std::to_string(*n);
}

bool InAnySquad(const Json& state, const std::string& ucid) {
  auto it = state.find("sudoku");
  if (it == state.end() || !it->is_object()) return false;
  for (const char* key : {"s1", "s2", "s3"})
    if (it->contains(key)) {
      auto members = Split(TextOf(it->at(key)), ';');
      if (std::find(members.begin(), members.end(), ucid) != members.end()) return true;
    }
  return false;
}

// A monster that leaves the roster leaves every squad with it.
void DropFromSquads(Json& state, const std::set<std::string>& gone) {
  auto it = state.find("sudoku");
  if (it == state.end() || !it->is_object()) return;
  for (const char* key : {"s1", "s2", "s3"}) {
    if (!it->contains(key)) continue;
    auto members = Split(TextOf(it->at(key)), ';');
    std::erase_if(members, [&](const std::string& u) { return gone.count(u) != 0; });
    (*it)[key] = Join(members, ';');
  }
}

struct Context {
  const Account* who = nullptr;
  Json* state = nullptr;
};

// Returns the refusal to send, or nothing once c is filled; only then may the caller dereference
// c's pointers. Edits through c->state go straight into the state the request works on.
std::optional<Reply> Enter(RequestContext& ctx, Context* c) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  c->who = ctx.Who();
  if (!c->who) return s.Result(r.function, kResultInvalidInput);
  c->state = ctx.Player();
  if (!c->state || !c->state->is_object()) return s.Result(r.function, kResultNoSectionData);
  if (!s.TablesLoaded()) return s.Result(r.function, kResultSystemError);
  return std::nullopt;
}

// The result monster, drawn from the recipe's possible results by weight;
// the shown result when the row lists none.
int64_t DrawResult(const game::ExcelRow& recipe, host::RandomSource& random) {
  const auto ids = Split(std::string(recipe.Get("Hybird").value_or(std::string_view())), ';');
  const auto weights = Split(std::string(recipe.Get("weight").value_or(std::string_view())), ';');
  double total = 0;
  // An id without a weight, or with a negative one, counts as 0 and cannot be drawn by the loop
  // below.
  for (size_t i = 0; i < ids.size(); ++i) total += i < weights.size() ? std::max(0.0, Number(weights[i])) : 0;
  if (ids.empty() || total <= 0) return IntegerIn(recipe.Number("Preview"));
  double pick = random.Real(0, total);
  // Walks the shares in list order. With weights 30 and 70 and a pick of 45, the first share
  // fails, 15 is left, and 15 < 70 takes the second id.
  for (size_t i = 0; i < ids.size(); ++i) {
    const double w = i < weights.size() ? std::max(0.0, Number(weights[i])) : 0;
    if (pick < w) return IntegerIn(ids[i]);
    pick -= w;
  }
  return IntegerIn(ids.back());
}

Reply Merge(RequestContext& ctx, const game::FusionRecipes& recipes) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  Json& state = *c.state;
  Roster roster = RosterOf(state);
  auto a = UcidParam(r.Param("aucid")), b = UcidParam(r.Param("bucid"));
  auto id = WholeNumber(r.Param("ID"));
  const int ia = a ? roster.Find(*a) : -1, ib = b ? roster.Find(*b) : -1;
  // Both monsters leave the roster: never the leader, a squad member or one
  // monster named twice, as a release refuses them.
  if (!id || ia < 0 || ib < 0 || ia == ib || IsLeader(roster.fields[ia]) || IsLeader(roster.fields[ib]) ||
      InAnySquad(state, *a) || InAnySquad(state, *b) || roster.fields[ia].size() < 7 || roster.fields[ib].size() < 7)
    return s.Result(r.function, kResultInvalidInput);
  const auto main = Record(roster.fields[ia]), vice = Record(roster.fields[ib]);
  const game::RecipeFound found = recipes.SearchMonsters(IntegerIn(roster.fields[ia][1]),
                                                         IntegerIn(roster.fields[ib][1]));
  const game::ExcelRow* recipe = nullptr;
  for (const game::ExcelRow* row : s.Tables().GetExcel_SacrificeList())
    if (row && row->Number("Id") == static_cast<double>(*id)) recipe = row;
  // The request names a recipe, but the pair decides: the search must find that same id, with
  // aucid as its first monster and bucid as its second.
  if (!found.Found() || found.id != *id || !recipe) {
    s.Log("Merge: recipe " + r.Param("ID") + " does not fit monsters " + *a + " and " + *b);
    return s.Result(r.function, kResultInvalidInput);
  }
  if (GameValue(state, kSoulNum) < found.cost) return s.Result(r.function, kSoulNotEnough);

  const double rebate = game::RebateOf(s.Tables(), *main) + game::RebateOf(s.Tables(), *vice);
  const int64_t result = DrawResult(*recipe, s.Random());
  // Taken while "role" still lists both old monsters, so the new UCID lies above theirs. With 3, 8
  // and 9 held, merging 8 and 9 gives 10; after WriteRoster it would give 4.
  const std::string ucid = std::to_string(NextUcid(state));
  // Fields 2 to 6 start with the values Transfer resets its source to, and field 7 is 0, so the
  // new monster is not a leader.
  const std::string record = ucid + ";" + std::to_string(result) + ";1;1;0;1;0;0;0;0;0;0;0";
  SetGameValue(state, kExperience, GameValue(state, kExperience) + rebate);
  SetGameValue(state, kSoulNum, GameValue(state, kSoulNum) - found.cost);
  const std::set<std::string> gone = {*a, *b};
  std::vector<std::vector<std::string>> kept;
  for (auto& f : roster.fields)
    if (f.empty() || !gone.count(f[0])) kept.push_back(std::move(f));
  kept.push_back(Split(record, ';'));
  roster.fields = std::move(kept);
  WriteRoster(state, roster);
  DropFromSquads(state, gone);
  RecordGallerySpecies(state, std::to_string(result));
  CountAchievement(s, c.who->uid, kFusions, 1);
  Json body = {{"result", kResultOk}, {"ucid", record}, {"game", state.contains("game") ? state["game"] : Json("")}};
  return Reply{s.IdFor(r.function), body.dump()};
}

// All or nothing: the sums and the set of UCIDs build up in locals, and the first bad entry
// refuses the whole list with the state untouched.
Reply Fire(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  Json& state = *c.state;
  Roster roster = RosterOf(state);
  const auto listed = Split(r.Param("ucid"), ';');
  std::set<std::string> gone;
  double soul = 0, exp = 0;
  for (const std::string& text : listed) {
    auto u = UcidParam(text);
    const int i = u ? roster.Find(*u) : -1;
    // The order matters: i < 0 ends the test before *u or fields[i] is used. The insert both
    // collects the UCID and catches a repeat, which would otherwise be paid twice.
    if (i < 0 || !gone.insert(*u).second || IsLeader(roster.fields[i]) || InAnySquad(state, *u) ||
        roster.fields[i].size() < 7)
      return s.Result(r.function, kResultInvalidInput);
    const auto m = Record(roster.fields[i]);
    const auto qv = s.Tables().GetExcel_role(roster.fields[i][1], "Quality");
    const double quality = qv ? game::ReadNumber(*qv) : 0;
    if (const game::FuncScript::QualityInfo* q = game::FuncScript::QualityInfoOf(IntegerIn(quality))) soul += q->soul;
    exp += game::RebateOf(s.Tables(), *m);
  }
  if (gone.empty()) return s.Result(r.function, kResultInvalidInput);
  SetGameValue(state, kExperience, GameValue(state, kExperience) + exp);
  SetGameValue(state, kSoulNum, GameValue(state, kSoulNum) + soul);
  // Squad members were refused above, so no squad needs editing here.
  std::erase_if(roster.fields, [&](const std::vector<std::string>& f) { return !f.empty() && gone.count(f[0]); });
  WriteRoster(state, roster);
  return s.Result(r.function, kResultOk);
}

// Moves growth one way: the target's own values are overwritten, not swapped back or refunded.
// Both monsters keep their UCID and species, so squad members are allowed and the squads stay as
// they are.
Reply Transfer(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  Json& state = *c.state;
  Roster roster = RosterOf(state);
  auto a = UcidParam(r.Param("aID")), b = UcidParam(r.Param("bID"));
  const int src = a ? roster.Find(*a) : -1, dst = b ? roster.Find(*b) : -1;
  if (src < 0 || dst < 0 || src == dst || IsLeader(roster.fields[src]) || IsLeader(roster.fields[dst]) ||
      roster.fields[src].size() < 7 || roster.fields[dst].size() < 7)
    return s.Result(r.function, kResultInvalidInput);
  const auto date = SectionDateOf(s, c.who->section);
  // Empty when the section has no date; an unknown period is charged like a paid one.
  const auto free = date ? TransferIsFree(*date, ctx.nowMillis) : std::nullopt;
  if (!free || !*free) {
    if (GameValue(state, kDiamond) < kTransferCost) return s.Result(r.function, kDiamondNotEnough);
    SetGameValue(state, kDiamond, GameValue(state, kDiamond) - kTransferCost);
  }
  // Level, class, wake-up, break-up and strengthen (fields 2 to 6) move; the source starts over.
  auto& from = roster.fields[src];
  auto& to = roster.fields[dst];
  // Must run before the reset below. With src == dst, refused above, the monster would only lose
  // its growth; the size check makes index 6 valid. A source holding 30;4;2;3;5 passes exactly
  // that to the target and drops to 1;1;0;1;0.
  for (size_t k = 2; k <= 6; ++k) to[k] = from[k];
  from[2] = "1", from[3] = "1", from[4] = "0", from[5] = "1", from[6] = "0";
  WriteRoster(state, roster);
  return s.Result(r.function, kResultOk);
}

}  // namespace

int64_t NextUcid(const Json& state) {
  int64_t top = 0;
  // UCIDs that do not read as whole numbers are skipped, and a state without any yields 1.
  for (const std::string& u : RosterOf(state).ucids)
    if (auto n = WholeNumber(u)) top = std::max(top, *n);
  return top + 1;
}

void RegisterFusionHandlers(GameServer& server) {
  // The table index is built on the first fusion, once the tables are loaded.
  auto recipes = std::make_shared<std::unique_ptr<game::FusionRecipes>>();
  // Handlers can be copied, so the index sits behind a shared pointer that every copy sees. The
  // server runs handlers under its lock, so filling it needs no lock of its own.
  server.RegisterHandler("Merge", [recipes](RequestContext& ctx) {
    if (!*recipes && ctx.state.TablesLoaded()) *recipes = std::make_unique<game::FusionRecipes>(ctx.state.Tables());
    if (!*recipes) return ctx.Result(kResultSystemError);
    return Merge(ctx, **recipes);
  });
  server.RegisterHandler("Fire", Fire);
  server.RegisterHandler("Transfer", Transfer);
}

}  // namespace server
