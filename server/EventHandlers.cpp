#include "server/EventHandlers.h"

#include <algorithm>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/HubProgress.h"
#include "host/native/DateTime.h"
#include "server/IdleHandlers.h"
#include "server/StateEdits.h"
#include "server/TowerHandlers.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr const char* kSignedAlready = "835";
constexpr const char* kClaimedAlready = "836";
constexpr const char* kBagFull = "823";
constexpr const char* kSignStamp = "yyyyMMddHHmmss";
constexpr int64_t kFirstRelic = 4901, kLastRelic = 4920;
// The columns of one day's sign-in row, by slot.
constexpr std::pair<const char*, const char*> kSignColumns[] = {{"SignFR", "NumFR"}, {"SignSR", "NumSR"}, {"SignTR", "NumTR"}};

Reply Ok(ServerState& s, const std::string& function, Json body) {
  body["result"] = kResultOk;
  return Reply{s.IdFor(function), body.dump()};
}

std::vector<int64_t> Fields(const std::string& list, size_t count) {
  std::vector<int64_t> out(count, 0);
  auto parts = Split(list, ';');
  for (size_t i = 0; i < count && i < parts.size(); ++i) out[i] = WholeNumber(parts[i]).value_or(0);
  return out;
}

std::string JoinFields(const std::vector<int64_t>& f) {
  std::vector<std::string> parts;
  for (int64_t v : f) parts.push_back(std::to_string(v));
  return Join(parts, ';');
}

// Whether the reward fits the idle bag as the client counts it: only items of
// bag group 1 take room, and a bag already past its limit takes nothing.
bool Fits(ServerState& s, const Json& state, const std::string& item, int64_t count) {
  const bool idle = s.Tables().GetExcel_GameProp(game::ExcelId(item), "Group").value_or("") == "1";
  return static_cast<double>(IdleBagUnits(state, s.Tables()) + (idle ? count : 0)) <= GameValue(state, kBackPackLimit);
}

// Soul speeders and tower vouchers live in the tower climb of the section, a
// relic joins the owned list ("skill"), everything else goes to the state.
void Grant(ServerState& s, const Account& who, Json& state, const std::string& item, int64_t count) {
  const auto id = WholeNumber(item);
  if (id && who.section != 0 && GrantTowerItem(s.Towers().Of(who.uid, who.section), *id, count)) return;
  if (id && *id >= kFirstRelic && *id <= kLastRelic) {
    std::vector<std::string> owned = Split(state.contains("skill") ? TextOf(state["skill"]) : "", ';');
    owned.erase(std::remove(owned.begin(), owned.end(), "0"), owned.end());
    if (std::find(owned.begin(), owned.end(), item) == owned.end()) owned.push_back(item);
    state["skill"] = Join(owned, ';');
    return;
  }
  GrantToState(state, item, std::to_string(count));
}

Json Reward(const std::string& item, int64_t count) { return Json{{"ID", item}, {"num", std::to_string(count)}}; }

Reply Sign1(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Account* who = ctx.EditAccount();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  HubProgress& hub = s.Hub().Of(who->uid);
  const host::DateTimeValue now = host::DateTimeValue::FromMillis(s.NowMillis());
  // A sign-in time that cannot be read counts as none: the day's first slot.
  const int slot = game::SignSlot(game::SignParts::Cut(hub.sign), now).value_or(1);
  if (slot < 1 || slot > 3) return s.Result(r.function, kSignedAlready);
  const auto& [itemColumn, numColumn] = kSignColumns[slot - 1];
  const game::ExcelId day(now.Day());
  const std::string item(s.Tables().GetExcel_Sign(day, itemColumn).value_or(""));
  const auto count = WholeNumber(std::string(s.Tables().GetExcel_Sign(day, numColumn).value_or("")));
  if (!WholeNumber(item) || !count) {
    s.Log("Sign1: no reward for slot " + std::to_string(slot) + " of day " + std::to_string(now.Day()));
    return s.Result(r.function, kResultSystemError);
  }
  if (!Fits(s, *state, item, *count)) return s.Result(r.function, kBagFull);
  Grant(s, *who, *state, item, *count);
  hub.sign = now.Tostring(kSignStamp);
  std::vector<int64_t> signs = Fields(hub.signs, 3);
  ++signs[static_cast<size_t>(slot - 1)];
  hub.signs = JoinFields(signs);
  return Ok(s, r.function, Json{{"res", Reward(item, *count)}});
}

Reply Achieve(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Account* who = ctx.EditAccount();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  const auto& tables = s.Tables();
  const std::string id = r.Param("actID");
  const game::ExcelRow* tier = WholeNumber(id) ? tables.GetExcel_AchievementById(id) : nullptr;
  if (!tier) return s.Result(r.function, kResultInvalidInput);
  game::AchieveIn rec;
  rec.p1 = AchievementCounters(s, who->uid);
  HubProgress& hub = s.Hub().Of(who->uid);
  rec.reward = hub.reward;
  if (rec.Claimed(id)) return s.Result(r.function, kClaimedAlready);
  const std::string type(tier->Get("TaskType").value_or(""));
  // Tiers are claimed in order: only the kind's first unclaimed one.
  if (game::AchievementCurrentTier(tables, rec, type) != tier) return s.Result(r.function, kResultFailure);
  const auto typeNumber = WholeNumber(type);
  std::optional<int64_t> leaderStrong;
  for (const auto& m : (*state)["role"]) {
    auto f = Split(TextOf(m), ';');
    if (f.size() > 7 && f[7] == "1") leaderStrong = WholeNumber(f[6]);
  }
  if (!typeNumber ||
      !game::AchievementReached(static_cast<int>(*typeNumber),
                                game::AchievementProgress(rec, static_cast<int>(*typeNumber), leaderStrong),
                                tier->Get("GetNum").value_or("")))
    return s.Result(r.function, kResultFailure);
  const std::string item(tier->Get("Reward").value_or(""));
  const auto count = WholeNumber(std::string(tier->Get("RewardNum").value_or("")));
  if (!WholeNumber(item) || !count) {
    s.Log("Achieve: tier " + id + " has no readable reward");
    return s.Result(r.function, kResultSystemError);
  }
  if (!Fits(s, *state, item, *count)) return s.Result(r.function, kBagFull);
  Grant(s, *who, *state, item, *count);
  hub.reward = hub.reward.empty() ? id : hub.reward + ";" + id;
  return Ok(s, r.function, Json{{"res", Reward(item, *count)}});
}

}  // namespace

std::string AchievementCounters(ServerState& s, int64_t uid) {
  HubProgress& hub = s.Hub().Of(uid);
  std::vector<int64_t> f = Fields(hub.p1, kAchievementFields);
  auto raise = [&](AchievementField field, int64_t v) { f[field - 1] = std::max(f[field - 1], v); };
  if (const Account* a = s.FindAccount(uid); a && a->section != 0 && s.Towers().Has(uid, a->section))
    raise(kTowerClimbs, s.Towers().Of(uid, a->section).maxFloor - 1);
  // The best ladder place reached (lower is better; 0 none).
  if (hub.pvp > 0) f[kLadderPlace - 1] = f[kLadderPlace - 1] == 0 ? hub.pvp : std::min(f[kLadderPlace - 1], hub.pvp);
  if (const Json* state = s.CurrentState(uid)) {
    int64_t owned = 0, strong = 0;
    if (auto roles = state->find("role"); roles != state->end() && roles->is_array())
      for (const auto& m : *roles) {
        auto fields = Split(TextOf(m), ';');
        ++owned;
        if (fields.size() > 7 && fields[7] != "1") strong += WholeNumber(fields[6]).value_or(0);
      }
    raise(kMonstersOwned, owned);
    raise(kStrengthening, strong);
    if (auto g = state->find("gallery"); g != state->end() && g->is_string())
      raise(kGalleryLit, static_cast<int64_t>(Split(g->get<std::string>(), ';').size()));
  }
  hub.p1 = JoinFields(f);
  return hub.p1;
}

void CountAchievement(ServerState& s, int64_t uid, AchievementField field, int64_t delta) {
  HubProgress& hub = s.Hub().Of(uid);
  std::vector<int64_t> f = Fields(hub.p1, kAchievementFields);
  f[field - 1] += delta;
  hub.p1 = JoinFields(f);
}

void RegisterEventHandlers(GameServer& server) {
  server.RegisterHandler("Sign1", [](RequestContext& ctx) { return Sign1(ctx); });
  server.RegisterHandler("Achieve", [](RequestContext& ctx) { return Achieve(ctx); });
}

}  // namespace server
