/*
 * Runs the auto-dig slots of a tower climb through one handler that branches on "act". A request
 * first finds the account and its role's state, settles the tower to the present and makes sure
 * the slots exist; only then are slots read or changed. A slot goes from locked (-1) to free (0)
 * to digging (1) and back to free. Costs are taken at the start and yields drawn at collection, so
 * a running dig stores just its floor, hours and end.
 */
#include "server/TowerDigHandlers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/loop/RandomSource.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Draws.h"
#include "server/rules/Times.h"
#include "server/rules/Tower.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr size_t kSlots = 5;
constexpr int64_t kFloors = 4, kMaxHours = 8;
constexpr const char* kResultNoStamina = "839";
constexpr const char* kResultDiamondsShort = "811";
constexpr int64_t kDiamondItem = 300;

int64_t UnlockPrice(size_t slot) { return int64_t{100} << slot; }  // slot 0-based: 100, 200, 400 ...

// A missing or non-numeric cell reads as 0.
int64_t Cell(const game::ExcelManager& x, int64_t floor, std::string_view column) {
  auto v = x.GetExcel_Tower_produce(game::ExcelId(floor), column);
  return v ? IntegerIn(std::string(*v)) : 0;
}

Reply Ok(ServerState& s, const Request& r, Json body) {
  body["result"] = kResultOk;
  return Reply{s.IdFor(r.function), body.dump()};
}

Reply TowerDig(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  TowerProgress& t = s.Towers().Of(who->uid, who->section);
  const int64_t now = ctx.NowSeconds();
  SettleTower(t, *state, now);
  // Gives t.digs its kSlots entries, which the indexing below relies on.
  SeedDigSlots(t, *state);

  const std::string& act = r.Param("act");
  if (act == "0") {
    Json body = Json::object();
    for (size_t i = 0; i < kSlots; ++i) body["mine" + std::to_string(i + 1)] = DigSlotJson(t.digs[i]);
    return Ok(s, r, std::move(body));
  }
  auto mine = WholeNumber(r.Param("mine"));
  if (!mine || *mine < 1 || *mine > static_cast<int64_t>(kSlots)) return s.Result(r.function, kResultInvalidInput);
  // A reference into the climb, so assigning to slot changes the stored progress; mine 1 is index
  // 0.
  DigSlot& slot = t.digs[static_cast<size_t>(*mine - 1)];
  const auto& x = s.Tables();

  if (act == "1") {
    auto floor = WholeNumber(r.Param("floor"));
    auto hours = WholeNumber(r.Param("dur"));
    if (slot.state != 0 || !floor || *floor < 1 || *floor > kFloors || !hours || *hours < 1 || *hours > kMaxHours)
      return s.Result(r.function, kResultInvalidInput);
    const int64_t vit = Cell(x, *floor, "vitCost") * *hours;
    const int64_t speeders = Cell(x, *floor, "speederCost") * *hours;
    // Both balances are checked before either is lowered, so a refused start costs nothing.
    if (t.vit < vit) return s.Result(r.function, kResultNoStamina);
    if (t.soulSpeeder < speeders) return s.Result(r.function, kResultInvalidInput);
    t.vit -= vit;
    t.soulSpeeder -= speeders;
    // The tower's stamina pays for the dig; the player record's stamina is a
    // value of its own that the dig lowers by the same amount, down to 0.
    SetGameValue(*state, kVit, std::max(0.0, GameValue(*state, kVit) - static_cast<double>(vit)));
    // The end is in seconds: 2 hours started at 1000 end at 1000 + 7200 = 8200.
    slot = DigSlot{1, *floor, *hours, now + *hours * 3600};
    Json body = Json::object();
    body["mine"] = DigSlotJson(slot);
    return Ok(s, r, std::move(body));
  }
  // An end equal to now already counts as finished.
  if (act == "2") {
    // A repeated collect finds the slot free and is refused.
    if (slot.state != 1 || slot.end > now) return s.Result(r.function, kResultInvalidInput);
    const auto rewards = Split(std::string(x.GetExcel_Tower_produce(game::ExcelId(slot.floor), "rewardID").value_or("")), ';');
    const int64_t low = Cell(x, slot.floor, "Totalmin"), high = Cell(x, slot.floor, "Totalmax");
    // Runs parallel to rewards. With an empty reward list the draws are skipped, as there would be
    // no index to pick.
    std::vector<int64_t> counts(rewards.size(), 0);
    // Each hour yields a total within the floor's range; each crystal of it is one of the floor's three.
    for (int64_t h = 0; h < slot.hours && !rewards.empty(); ++h) {
      const int64_t total = Between(low, high, ctx.random);
      // With three rewards a total of 7 may fall as 4, 0, 3; later hours add to the same counts.
      for (int64_t k = 0; k < total; ++k)
        ++counts[PickIndex(rewards.size(), ctx.random)];
    }
    std::vector<std::string> nums;
    for (size_t i = 0; i < rewards.size(); ++i) {
      if (counts[i] > 0) GrantItem({s, who->uid, who->section, *state}, rewards[i], std::to_string(counts[i]));
      // A zero count is not granted but still listed, which keeps num aligned with id: 4, 0, 3
      // answers "4;0;3".
      nums.push_back(std::to_string(counts[i]));
    }
    // Cleared only now, because the draws above read slot.floor and slot.hours.
    slot = DigSlot{0, 0, 0, 0};
    Json body = Json::object();
    body["id"] = Join(rewards, ';');
    body["num"] = Join(nums, ';');
    return Ok(s, r, std::move(body));
  }
  if (act == "3") {
    const size_t n = static_cast<size_t>(*mine - 1);
    // Every lower slot must be unlocked already, so slots open in order and the price doubles from
    // one to the next.
    for (size_t i = 0; i < n; ++i)
      if (t.digs[i].state == -1) return s.Result(r.function, kResultInvalidInput);  // not the first locked slot
    if (slot.state != -1) return s.Result(r.function, kResultInvalidInput);
    // For mine 3, n is 2 and the price is 100 << 2 = 400.
    const int64_t price = UnlockPrice(n);
    if (GameValue(*state, server::kDiamond) < static_cast<double>(price)) return s.Result(r.function, kResultDiamondsShort);
    GrantToState(*state, std::to_string(kDiamondItem), std::to_string(-price));
    slot = DigSlot{0, 0, 0, 0};
    return Ok(s, r, Json::object());
  }
  return s.Result(r.function, kResultInvalidInput);
}

}  // namespace

void SeedDigSlots(TowerProgress& t, Json& state) {
  // Once the slots exist this returns at once, so the call made by each request neither resets
  // them nor reads the key again.
  if (t.digs.size() == kSlots) return;
  int64_t open = 0;
  if (auto it = state.find("towerDig"); it != state.end()) {
    // A count out of range is brought into it: 7 opens all five slots, -2 or unreadable text opens
    // none.
    open = std::clamp<int64_t>(IntegerIn(TextOf(*it)), 0, kSlots);
    state.erase(it);
  }
  t.digs.assign(kSlots, DigSlot{});
  // With open at 2, indexes 0 and 1 become free and the others keep DigSlot's default state.
  for (int64_t i = 0; i < open; ++i) t.digs[static_cast<size_t>(i)].state = 0;
}

Json DigSlotJson(const DigSlot& slot) {
  Json j = Json::object();
  // The end is kept in seconds, hence the factor 1000; a collected slot has end 0 and reads "0".
  j["t"] = slot.end > 0 ? DigitsTime(slot.end * 1000) : "0";
  j["s"] = std::to_string(slot.state);
  j["f"] = std::to_string(slot.floor);
  j["d"] = std::to_string(slot.hours);
  return j;
}

void RegisterTowerDigHandlers(GameServer& server) { server.RegisterHandler("TowerDig", TowerDig); }

}  // namespace server
