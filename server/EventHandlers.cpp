/*
 * Pays out sign-in and achievement rewards as items for the player. Both handlers take the same
 * path: find the account and its state, refuse what is already claimed or not yet due, read the
 * item and count from the tables, and check the room in the bag. Only then do they grant the item
 * and record the claim in the user's HubProgress. As no reward or claim is written before the last
 * check passes, a request refused for a full bag can be sent again.
 */
#include "server/EventHandlers.h"

#include <algorithm>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/HubProgress.h"
#include "host/native/DateTime.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Achievements.h"
#include "server/rules/Idle.h"
#include "server/rules/Tower.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kSignedAlready = "835";
constexpr const char* kClaimedAlready = "836";
constexpr const char* kBagFull = "823";
constexpr const char* kSignStamp = "yyyyMMddHHmmss";
// The columns of one day's sign-in row, by slot.
constexpr std::pair<const char*, const char*> kSignColumns[] = {{"SignFR", "NumFR"}, {"SignSR", "NumSR"}, {"SignTR", "NumTR"}};

Reply Ok(ServerState& s, const std::string& function, Json body) {
  body["result"] = kResultOk;
  return Reply{s.IdFor(function), body.dump()};
}

// Whether the reward fits the idle bag as the client counts it: only items of
// bag group 1 take room, and a bag already past its limit takes nothing.
bool Fits(ServerState& s, const Json& state, const std::string& item, int64_t count) {
  const bool idle = s.Tables().GetExcel_GameProp(game::ExcelId(item), "Group").value_or("") == "1";
  // With a limit of 100 and 98 units in the bag, 2 more fit and 3 do not.
  return static_cast<double>(IdleBagUnits(state, s.Tables()) + (idle ? count : 0)) <= GameValue(state, kBackPackLimit);
}

Json Reward(const std::string& item, int64_t count) { return Json{{"ID", item}, {"num", std::to_string(count)}}; }

Reply Sign1(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  HubProgress& hub = s.Hub().Of(who->uid);
  const host::DateTimeValue now = host::DateTimeValue::FromMillis(s.NowMillis());
  // A sign-in time that cannot be read counts as none: the day's first slot.
  const int slot = game::SignSlot(game::SignParts::Cut(hub.sign), now).value_or(1);
  // The range also guards the index slot - 1 used for the columns and the counters.
  if (slot < 1 || slot > 3) return s.Result(r.function, kSignedAlready);
  const auto& [itemColumn, numColumn] = kSignColumns[slot - 1];
  // Reward rows go by day of the month: the second slot on the 5th reads SignSR and NumSR of row
  // 5.
  const game::ExcelId day(now.Day());
  const std::string item(s.Tables().GetExcel_Sign(day, itemColumn).value_or(""));
  const auto count = WholeNumber(std::string(s.Tables().GetExcel_Sign(day, numColumn).value_or("")));
  if (!WholeNumber(item) || !count) {
    s.Log("Sign1: no reward for slot " + std::to_string(slot) + " of day " + std::to_string(now.Day()));
    return s.Result(r.function, kResultSystemError);
  }
  if (!Fits(s, *state, item, *count)) return s.Result(r.function, kBagFull);
  GrantItem({s, who->uid, who->section, *state}, item, std::to_string(*count));
  // The next sign-in works out its slot from this stamp, so the format must stay one that
  // SignParts::Cut can read.
  hub.sign = now.Tostring(kSignStamp);
  // One counter for each slot: a second-slot sign-in raises the middle one.
  std::vector<int64_t> signs = CounterList(hub.signs, 3);
  ++signs[static_cast<size_t>(slot - 1)];
  hub.signs = CounterText(signs);
  return Ok(s, r.function, Json{{"res", Reward(item, *count)}});
}

Reply Achieve(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  const auto& tables = s.Tables();
  const std::string id = r.Param("actID");
  const game::ExcelRow* tier = WholeNumber(id) ? tables.GetExcel_AchievementById(id) : nullptr;
  if (!tier) return s.Result(r.function, kResultInvalidInput);
  // Gathers what the achievement rules need: the user's counters and the ids already claimed.
  game::AchieveIn rec;
  rec.p1 = AchievementCounters(s, who->uid);
  HubProgress& hub = s.Hub().Of(who->uid);
  rec.reward = hub.reward;
  if (rec.Claimed(id)) return s.Result(r.function, kClaimedAlready);
  // The check below compares rows by address, so it relies on both lookups returning rows of the
  // same table, not copies.
  const std::string type(tier->Get("TaskType").value_or(""));
  // Tiers are claimed in order: only the kind's first unclaimed one.
  if (game::AchievementCurrentTier(tables, rec, type) != tier) return s.Result(r.function, kResultFailure);
  const auto typeNumber = WholeNumber(type);
  // Taken from the role entry whose field 7 is "1", with field 6 as the value. It stays empty if
  // no entry is marked, and the size test covers both fields.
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
  // A tier with an unreadable item or count is logged and refused before anything is marked as
  // claimed, so it can still be claimed later.
  if (!WholeNumber(item) || !count) {
    s.Log("Achieve: tier " + id + " has no readable reward");
    return s.Result(r.function, kResultSystemError);
  }
  if (!Fits(s, *state, item, *count)) return s.Result(r.function, kBagFull);
  GrantItem({s, who->uid, who->section, *state}, item, std::to_string(*count));
  // Claimed ids form one list joined by semicolons: "3" followed by tier 4 becomes "3;4". The
  // Claimed test above reads this list on the next request.
  hub.reward = hub.reward.empty() ? id : hub.reward + ";" + id;
  return Ok(s, r.function, Json{{"res", Reward(item, *count)}});
}

}  // namespace

void RegisterEventHandlers(GameServer& server) {
  server.RegisterHandler("Sign1", [](RequestContext& ctx) { return Sign1(ctx); });
  server.RegisterHandler("Achieve", [](RequestContext& ctx) { return Achieve(ctx); });
}

}  // namespace server
