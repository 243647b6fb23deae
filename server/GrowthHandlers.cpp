/*
 * Raises monsters in a player's stored state: each request is checked, its costs are taken and the
 * raised field is written back into the monster's record. The handlers begin with Open, which
 * gives the state and the cost tables or a ready refusal, and then find the monster by "ucid"
 * through MonsterRecord. Checks come before the first change, because nothing here rolls back a
 * half-done request. MonsterRecord writes straight into the state's "role" array, while items and
 * currencies go through the shared state edit helpers. Only Strong draws a random outcome, and it
 * does so after taking the costs.
 */
#include "server/GrowthHandlers.h"

#include <optional>
#include <string>
#include <vector>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "Logic/GrowthRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Draws.h"

namespace server {

namespace {

namespace Growth = game::Growth;

// Fields of a stored monster record ("role" entries, ";"-separated).
enum MonsterField : size_t { kUcid = 0, kMonsterId, kLevel, kClass, kWakeUp, kBreakUp, kStrong, kIsLeader, kLeaderSkill,
                             // A record has at least 13 fields; those past kLeaderSkill have no
                             // name here and are carried through a rewrite unchanged.
                             kFieldCount = 13 };

constexpr const char* kMaxLevelReached = "813";
constexpr const char* kExpShort = "816";
constexpr const char* kGoldShort = "814";
constexpr const char* kDiamondShort = "811";
constexpr const char* kItemShort = "864";
constexpr const char* kStrongTooLow = "817";
constexpr const char* kNoRelic = "843";
// Unlike the codes above, this one is answered after the costs have been taken.
constexpr const char* kStrongFail = "812";

// One owned monster of the state, edited as its fields and written back.
class MonsterRecord {
 public:
  // Takes the first record whose id equals ucid as text, skipping entries that are not strings or
  // are too short. The result points into the "role" array, so it must not be used after entries
  // are added or removed.
  static std::optional<MonsterRecord> Find(Json& state, const std::string& ucid) {
    if (!WholeNumber(ucid)) return std::nullopt;
    auto it = state.find("role");
    if (it == state.end() || !it->is_array()) return std::nullopt;
    for (Json& rec : *it) {
      if (!rec.is_string()) continue;
      auto f = Split(rec.get<std::string>(), ';');
      // The size test keeps the named field indexes in range, which Get and Set rely on without
      // checking.
      if (f.size() >= kFieldCount && f[kUcid] == ucid) return MonsterRecord(rec, std::move(f));
    }
    return std::nullopt;
  }
  int64_t Get(size_t field) const { return IntegerIn(fields_[field]); }
  // Rewrites the whole record each time, so the state is current after every call: Set(kLevel, 8)
  // turns "7;101;5;2;..." into "7;101;8;2;...".
  void Set(size_t field, int64_t v) {
    fields_[field] = std::to_string(v);
    *rec_ = Join(fields_, ';');
  }

 private:
  MonsterRecord(Json& rec, std::vector<std::string> f) : rec_(&rec), fields_(std::move(f)) {}
  Json* rec_;
  std::vector<std::string> fields_;
};

// The state and the tables a growth request works on, or the reply refusing it.
struct Context {
  Json* state = nullptr;
  const game::ExcelManager* tables = nullptr;
  // Test this before using the pointers: state may already be set when the tables are what is
  // lacking.
  std::optional<Reply> refused;
};

// The first failing check decides the reply: the user, then a state that is a JSON object, then
// the tables.
Context Open(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  const Account* who = ctx.Who();
  if (!who) {
    c.refused = s.Result(r.function, kResultInvalidInput);
    return c;
  }
  c.state = ctx.Player();
  if (!c.state || !c.state->is_object()) {
    c.refused = s.Result(r.function, kResultNoSectionData);
    return c;
  }
  if (!s.TablesLoaded()) {
    c.refused = s.Result(r.function, kResultSystemError);
    return c;
  }
  c.tables = &s.Tables();
  return c;
}

// The value goes out as a JSON string even when it is a number, as in "exp":"180".
Reply With(ServerState& s, const std::string& function, const char* code, const char* key, const std::string& value) {
  Json j = {{"result", code}, {key, value}};
  return Reply{s.IdFor(function), j.dump()};
}

// Whether the state holds every item of the row; nothing when a count is unreadable.
std::optional<bool> Holds(const Json& state, const Growth::CostList& c) {
  // The first row that fails decides, so a shortage ahead of an unreadable count gives false. An
  // empty list counts as held.
  for (size_t i = 0; i < c.ids.size(); ++i) {
    auto need = Growth::CountAt(c, i);
    auto id = WholeNumber(c.ids[i]);
    if (!need || !id) return std::nullopt;
    if (ItemCount(state, *id) < *need) return false;
  }
  return true;
}

// Takes the costs by granting negative amounts, so a count of 3 is granted as -3. Call it only
// after Holds gave true; the fallback to 0 is then not reached.
void Spend(Json& state, const Growth::CostList& c) {
  for (size_t i = 0; i < c.ids.size(); ++i)
    GrantToState(state, c.ids[i], NumberText(-Growth::CountAt(c, i).value_or(0)));
}

// A state without "skill" has no relics.
std::vector<std::string> Relics(const Json& state) {
  return state.contains("skill") ? Split(TextOf(state.at("skill")), ';') : std::vector<std::string>{};
}

// "level" is the number of levels to add, not the target: a level 5 monster with "level" 3 goes to
// 8.
Reply CharLevelUp(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  auto n = WholeNumber(r.Param("level"));
  // Bounding the step count first keeps a huge number out of the addition below.
  if (!m || !n || *n < 1 || *n > Growth::kLevelCap) return s.Result(r.function, kResultInvalidInput);
  const int64_t level = m->Get(kLevel), cls = m->Get(kClass);
  // Landing exactly on the cap is allowed; a step past it is refused whole, not shortened.
  if (level + *n > Growth::kLevelCap) return s.Result(r.function, kMaxLevelReached);
  const double cost = Growth::ExpCostOf(*c.tables, cls, level, *n);
  const double exp = GameValue(*c.state, kExperience);
  // Spending everything is allowed: 320 of 500 experience leaves 180, and 500 of 500 leaves 0.
  if (cost > exp) return s.Result(r.function, kExpShort);
  SetGameValue(*c.state, kExperience, exp - cost);
  m->Set(kLevel, level + *n);
  return With(s, r.function, kResultOk, "exp", NumberText(exp - cost));
}

Reply CharClassUp(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  if (!m) return s.Result(r.function, kResultInvalidInput);
  const int64_t cls = m->Get(kClass);
  // Tested before the level, so a monster of the top class gets 813 whatever its level.
  if (cls >= game::Max_ClassLevel) return s.Result(r.function, kMaxLevelReached);
  if (m->Get(kLevel) < Growth::kLevelCap) return s.Result(r.function, kResultInvalidInput);
  const Growth::CostList costs = Growth::ClassUpCosts(*c.tables, cls);
  const double gold = Growth::CostOf(costs, game::Item_Gold);
  const double crystals = Growth::CostOf(costs, game::Item_MagicCrystal);
  // Both amounts are tested before either is taken, so a player with the gold but not the crystals
  // loses nothing.
  if (GameValue(*c.state, kGold) < gold) return s.Result(r.function, kGoldShort);
  if (ItemCount(*c.state, game::Item_MagicCrystal) < crystals) return s.Result(r.function, kItemShort);
  SetGameValue(*c.state, kGold, GameValue(*c.state, kGold) - gold);
  GrantToState(*c.state, std::to_string(game::Item_MagicCrystal), NumberText(-crystals));
  m->Set(kClass, cls + 1);
  // The new class starts again from level 1, and the cap must be reached once more before the next
  // class.
  m->Set(kLevel, 1);
  return s.Result(r.function, kResultOk);
}

Reply BreakUp(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  if (!m || m->Get(kClass) < game::BreakUp_Need_ClassLevel) return s.Result(r.function, kResultInvalidInput);
  // A stored 0 counts as level 1, so the first break-up stores and replies 2, not 1.
  const int64_t level = std::max<int64_t>(m->Get(kBreakUp), 1);
  if (level >= game::Max_BreakUp) return s.Result(r.function, kMaxLevelReached);
  // The price is the same at each break-up level and comes from a constant, not from the tables.
  if (ItemCount(*c.state, game::Item_MagicCrystal) < Growth::kBreakUpNeedNum) return s.Result(r.function, kItemShort);
  GrantToState(*c.state, std::to_string(game::Item_MagicCrystal), std::to_string(-Growth::kBreakUpNeedNum));
  m->Set(kBreakUp, level + 1);
  return With(s, r.function, kResultOk, "brkup", std::to_string(level + 1));
}

Reply Strong(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  const std::string& diamond = r.Param("diamond");
  // The leader is refused here because MajorStrong raises it by other rules. A missing "diamond"
  // reads as "" and is refused too.
  if (!m || m->Get(kIsLeader) == 1 || (diamond != "0" && diamond != "1")) return s.Result(r.function, kResultInvalidInput);
  const int64_t level = m->Get(kStrong);
  if (level >= game::Max_StrongLevel) return s.Result(r.function, kMaxLevelReached);
  const Growth::CostList costs = Growth::StrongCosts(*c.tables, level);
  auto held = Holds(*c.state, costs);
  // No answer from Holds means a bad cost row, which is the server's problem; false means the
  // player lacks items.
  if (!held) return s.Result(r.function, kResultSystemError);
  if (!*held) return s.Result(r.function, kItemShort);
  const game::ExcelId key(level);
  const bool sure = diamond == "1";
  // Reads the improve row of the current level, before the step. A missing cell counts as 0, which
  // makes the price nothing or the chance nil.
  auto cell = [&](std::string_view col) {
    auto v = c.tables->GetExcel_improve(key, col);
    return v ? Number(std::string(*v)) : 0.0;
  };
  const double price = sure ? cell("Increase") : 0;
  if (GameValue(*c.state, kDiamond) < price) return s.Result(r.function, kDiamondShort);
  // Diamonds and items go before the draw, so a failed attempt costs as much as a won one.
  SetGameValue(*c.state, kDiamond, GameValue(*c.state, kDiamond) - price);
  Spend(*c.state, costs);
  // The rate is a percentage: at 30 the draws 0 to 29 win, at 100 each draw wins and at 0 none
  // does. Paying diamonds skips the draw, so no random number is used up.
  const bool won = sure || static_cast<double>(Between(0, 99, ctx.random)) < cell("SuccessRate");
  if (!won) return s.Result(r.function, kStrongFail);
  m->Set(kStrong, level + 1);
  return s.Result(r.function, kResultOk);
}

Reply WakeUp(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  // Waking up happens once: the field goes from 0 to 1 and anything but 0 is refused.
  if (!m || m->Get(kWakeUp) != 0) return s.Result(r.function, kResultInvalidInput);
  if (m->Get(kStrong) < Growth::kWakeUpLv) return s.Result(r.function, kStrongTooLow);
  // This loop only tests and the next one takes, so lacking the fifth item does not cost the first
  // four. The first short item picks the code.
  for (size_t i = 0; i < 5; ++i) {
    const int64_t id = Growth::kWakeUpNeedItem[i];
    const double need = static_cast<double>(Growth::kWakeUpNeedNum[i]);
    if (ItemCount(*c.state, id) < need) return s.Result(r.function, id == game::Item_Gold ? kGoldShort : kItemShort);
  }
  for (size_t i = 0; i < 5; ++i)
    GrantToState(*c.state, std::to_string(Growth::kWakeUpNeedItem[i]), std::to_string(-Growth::kWakeUpNeedNum[i]));
  m->Set(kWakeUp, 1);
  return s.Result(r.function, kResultOk);
}

Reply MajorStrong(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  if (!m || m->Get(kIsLeader) != 1) return s.Result(r.function, kResultInvalidInput);
  const int64_t level = m->Get(kStrong);
  if (level >= game::Max_LeaderStrongLevel) return s.Result(r.function, kMaxLevelReached);
  // The leader's level cannot pass the number of relics: with 3 relics, levels 0 to 2 may step up
  // and level 3 gets 843.
  if (level >= static_cast<int64_t>(Relics(*c.state).size())) return s.Result(r.function, kNoRelic);
  const Growth::CostList costs = Growth::LeaderCosts(*c.tables, level);
  auto held = Holds(*c.state, costs);
  if (!held) return s.Result(r.function, kResultSystemError);
  if (!*held) return s.Result(r.function, kItemShort);
  // There is no draw here: once the costs are paid the step is certain.
  Spend(*c.state, costs);
  m->Set(kStrong, level + 1);
  return s.Result(r.function, kResultOk);
}

Reply MajorSkill(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c = Open(ctx);
  if (c.refused) return *c.refused;
  auto m = MonsterRecord::Find(*c.state, r.Param("ucid"));
  auto relic = WholeNumber(r.Param("skill"));
  if (!m || m->Get(kIsLeader) != 1 || !relic || !game::IsLeaderSkillId(*relic)) return s.Result(r.function, kResultInvalidInput);
  bool owned = false;
  // Ids are compared as numbers, not text. An unreadable id gives an empty optional, which cannot
  // equal relic, known to be set by now.
  for (const std::string& id : Relics(*c.state)) owned = owned || WholeNumber(id) == relic;
  if (!owned) return s.Result(r.function, kResultInvalidInput);
  // Replaces the earlier choice and costs nothing, so the leader can switch freely among owned
  // relics.
  m->Set(kLeaderSkill, *relic);
  return s.Result(r.function, kResultOk);
}

}  // namespace

// The handlers are plain functions that keep nothing between requests. Call this once per server,
// since a name registered twice keeps it from starting.
void RegisterGrowthHandlers(GameServer& server) {
  server.RegisterHandler("CharLevelUp", CharLevelUp);
  server.RegisterHandler("CharClassUp", CharClassUp);
  server.RegisterHandler("BreakUp", BreakUp);
  server.RegisterHandler("Strong", Strong);
  server.RegisterHandler("WakeUp", WakeUp);
  server.RegisterHandler("MajorStrong", MajorStrong);
  server.RegisterHandler("MajorSkill", MajorSkill);
}

}  // namespace server
