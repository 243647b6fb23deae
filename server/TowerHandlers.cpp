/*
 * Answers four tower requests as steps on one player's climb. Open finds the account, the section
 * state and the climb, and runs SettleTower with the current time, so a handler judges the request
 * on settled values. TowerExplore spends stamina and fills the soul deposits, TowerMine starts a
 * timed collection from a deposit, and TowerGetSoul ends it by elapsed time or by speeders.
 * collectSoul is the shared lock: while it is not 0, neither an explore nor a second collection is
 * accepted. Each handler makes its own checks before it changes anything.
 */
#include "server/TowerHandlers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/TowerRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kResultSoulInProgress = "838";
constexpr const char* kResultNoStamina = "839";
constexpr const char* kResultNoVoucher = "862";
// A position here is also the position in TowerProgress::souls. The ids do not ascend (4008 is
// slot 0, 4006 is slot 4), so a slot cannot be had by subtraction.
constexpr int64_t kSoulIds[6] = {4008, 4009, 4010, 4011, 4006, 4007};  // record order of the deposits

// Gives -1 for an id that is no soul; callers must test for it before they cast the result to an
// index.
int SoulIndex(int64_t id) {
  for (int i = 0; i < 6; ++i)
    if (kSoulIds[i] == id) return i;
  return -1;
}

// Any table name but "climb" reads the soul table. A missing cell reads as 0, which for the
// monster columns means that no devil appears.
int64_t Cell(const game::ExcelManager& x, std::string_view table, int64_t key, std::string_view column) {
  std::optional<std::string_view> v = table == "climb" ? x.GetExcel_Tower_Climb(key, column)
                                                       : x.GetExcel_Tower_Soul(key, column);
  return v ? IntegerIn(std::string(*v)) : 0;
}

// Either refused holds the reply to send, or all three pointers are set. The pointers are
// borrowed, and state and tower may still be null after a refusal.
struct Climb {
  const Account* who = nullptr;
  Json* state = nullptr;
  TowerProgress* tower = nullptr;
  std::optional<Reply> refused;
};

Climb Open(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Climb c;
  c.who = ctx.Who();
  if (!c.who) {
    c.refused = s.Result(r.function, kResultInvalidInput);
    return c;
  }
  c.state = ctx.Player();
  if (!c.state) {
    c.refused = s.Result(r.function, kResultNoSectionData);
    return c;
  }
  c.tower = &s.Towers().Of(c.who->uid, c.who->section);
  // Settled before any handler looks, because stamina and the waiting event depend on the time
  // passed since the last request.
  SettleTower(*c.tower, *c.state, ctx.NowSeconds());
  return c;
}

Json Body() { return Json{{"result", kResultOk}}; }

Reply Ok(ServerState& s, const Request& r, const Json& body) { return Reply{s.IdFor(r.function), body.dump()}; }

Reply TowerIn(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Climb c = Open(ctx);
  if (c.refused) return *c.refused;
  const TowerProgress& t = *c.tower;
  const int64_t now = ctx.NowSeconds();
  const int64_t limit = IntegerIn(GameValue(*c.state, kVitLimit));
  Json body = Body();
  body["tower"] = TowerRecordText(c.who->uid, t);
  // The three times are seconds elapsed, not seconds left: an event begun at 1000 answers 600 at
  // 1600. The clamp keeps a mark later than the clock from giving a negative time.
  body["evtt"] = t.eventID > 0 ? std::max<int64_t>(0, now - t.eventTimeStart) : 0;
  // At the limit no point is on its way, so there is no elapsed time to report.
  body["vitt"] = t.vit < limit ? std::max<int64_t>(0, now - t.vitMark) : 0;
  body["vit"] = t.vit;
  body["cltt"] = t.collectSoul != 0 ? std::max<int64_t>(0, now - t.collectStart) : 0;
  return Ok(s, r, body);
}

// One draw from the floor's pool: index into the parallel lists, or -1.
int Draw(const std::vector<std::string>& weights, host::RandomSource& rng) {
  // Weights 10, 30 and 60 total 100; a draw of 35 leaves 25 after the first and -5 after the
  // second, so index 1 wins. Negative weights count as 0 in both loops, which must agree or the
  // shares shift.
  double total = 0;
  for (const auto& w : weights) total += std::max(0.0, Number(w));
  if (total <= 0) return -1;
  double x = rng.Real(0, total);
  for (size_t i = 0; i < weights.size(); ++i) {
    x -= std::max(0.0, Number(weights[i]));
    if (x < 0) return static_cast<int>(i);
  }
  // Rounding can leave x at 0 or just above it after the last weight; the last entry then takes
  // the draw.
  return static_cast<int>(weights.size()) - 1;
}

Reply TowerExplore(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Climb c = Open(ctx);
  if (c.refused) return *c.refused;
  TowerProgress& t = *c.tower;
  const auto& x = s.Tables();
  auto floor = WholeNumber(r.Param("floor"));
  const bool ten = r.Param("num") == "10";
  // Without num it is one explore and with "10" it is ten; any other num is refused.
  if (!floor || *floor < 1 || *floor > t.achieveFloor || (r.Has("num") && !ten))
    return s.Result(r.function, kResultInvalidInput);
  const int64_t ceiling = Cell(x, "climb", *floor, "Ceiling");
  if (t.collectSoul != 0) return s.Result(r.function, kResultSoulInProgress);
  // Only the highest open floor can be full. Lower floors stay open to exploring and gain no
  // progress.
  if (*floor == t.achieveFloor && t.progress >= ceiling) return s.Result(r.function, kResultInvalidInput);
  // Priced once from the fiends present at the start, so fiends met during a ten-fold explore do
  // not raise its own cost.
  const int64_t cost = game::ExploreCost(t.fiendNum, ten);
  if (t.vit < cost) return s.Result(r.function, kResultNoStamina);
  if (ten && t.voucher < 1) return s.Result(r.function, kResultNoVoucher);

  const int64_t now = ctx.NowSeconds();
  t.vit -= cost;
  if (ten) --t.voucher;
  const auto pool = Split(std::string(x.GetExcel_Tower_Climb(*floor, "Event").value_or("")), ';');
  const auto weights = Split(std::string(x.GetExcel_Tower_Climb(*floor, "weight").value_or("")), ';');
  std::vector<std::pair<int64_t, int64_t>> found;  // item id and count, in order of first find
  auto add = [&](int64_t id, int64_t n) {
    for (auto& [k, v] : found)
      if (k == id) {
        v += n;
        return;
      }
    found.emplace_back(id, n);
  };
  int64_t exp = 0, event = 0;
  // Each explore's offer replaces the last one's: its replace prompt is gone.
  // A devil met while another was waiting is offered in its place (the
  // client asks the player); with none waiting the first one met stays.
  t.offeredEvent = 0;
  // Must be read before the loop, which can itself set eventID.
  const bool waiting = t.eventID > 0;
  for (int i = 0; i < (ten ? 10 : 1); ++i) {
    // With a ceiling of 20 and progress 18, ten explores stop at 20, yet all ten still draw and
    // earn experience.
    if (*floor == t.achieveFloor) t.progress = std::min(ceiling, t.progress + 1);
    exp += 5 * *floor;
    const int k = Draw(weights, ctx.random);
    if (k < 0 || static_cast<size_t>(k) >= pool.size()) continue;
    const int64_t id = IntegerIn(pool[static_cast<size_t>(k)]);
    int64_t devil = 0;
    if (id == game::Item_MagicCrystal) {
      ++t.fiendNum;  // a fiend phantom appears
    } else if (game::IsTowerStone(id)) {
      // One stone on floors 1 to 5, two on 6 to 10, three from 11.
      add(id, 1 + (*floor - 1) / 5);
    } else if (int si = SoulIndex(id); si >= 0) {
      // The soul becomes a deposit to be mined. It is listed in the reply but not granted below,
      // where only stones are.
      ++t.souls[static_cast<size_t>(si)];
      add(id, 1);
    } else if (id == game::Item_Experience) {
      exp += 20 * *floor;
    } else if (id == game::Item_Diamond) {
      devil = Cell(x, "climb", *floor, "BattleMonster");  // a devil challenge
    } else if (id == game::Item_Gold) {
      devil = Cell(x, "climb", *floor, "ExchangeMonster");  // a devil contract
    }
    if (devil > 0) {
      event = devil;
      if (t.eventID == 0) {
        t.eventID = devil;
        t.eventTimeStart = now;
      }
    }
  }
  // If one request meets several devils, the last one is offered.
  if (waiting && event > 0) t.offeredEvent = event;
  std::string ids, nums;
  const GrantTarget to{s, c.who->uid, c.who->section, *c.state};
  for (const auto& [id, n] : found) {
    if (game::IsTowerStone(id)) GrantItem(to, id, n);
    ids += (ids.empty() ? "" : ";") + std::to_string(id);
    nums += (nums.empty() ? "" : ";") + std::to_string(n);
  }
  GrantItem(to, game::Item_Experience, exp);
  t.currentFloor = *floor;
  Json body = Body();
  body["climb"] = TowerRecordText(c.who->uid, t);
  body["event"] = event;
  body["id"] = ids;
  body["num"] = nums;
  body["exp"] = exp;
  return Ok(s, r, body);
}

Reply TowerMine(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Climb c = Open(ctx);
  if (c.refused) return *c.refused;
  TowerProgress& t = *c.tower;
  auto id = WholeNumber(r.Param("soulID"));
  // A missing or unreadable id ends up as -1, like an id that is no soul.
  const int si = id ? SoulIndex(*id) : -1;
  if (si < 0) return s.Result(r.function, kResultInvalidInput);
  if (t.collectSoul != 0) return s.Result(r.function, kResultSoulInProgress);
  if (t.souls[static_cast<size_t>(si)] <= 0) return s.Result(r.function, kResultInvalidInput);
  // The deposit is not reduced here; TowerGetSoul takes it when the soul is handed over.
  t.collectSoul = *id;
  t.collectStart = ctx.NowSeconds();
  return Ok(s, r, Body());
}

Reply TowerGetSoul(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Climb c = Open(ctx);
  if (c.refused) return *c.refused;
  TowerProgress& t = *c.tower;
  const std::string& type = r.Param("type");
  // A repeated request finds nothing being collected and is refused.
  if (t.collectSoul == 0 || (type != "1" && type != "2")) return s.Result(r.function, kResultInvalidInput);
  const auto& x = s.Tables();
  if (type == "1") {
    // The speed-up costs the full price however much of the time has already passed.
    const int64_t cost = Cell(x, "soul", t.collectSoul, "Cost");
    if (t.soulSpeeder < cost) return s.Result(r.function, kResultInvalidInput);
    t.soulSpeeder -= cost;
  } else if (ctx.NowSeconds() - t.collectStart < Cell(x, "soul", t.collectSoul, "Collection") * 60) {
    return s.Result(r.function, kResultInvalidInput);
  }
  GrantItem({s, c.who->uid, c.who->section, *c.state}, t.collectSoul, 1);
  const int si = SoulIndex(t.collectSoul);
  if (si >= 0 && t.souls[static_cast<size_t>(si)] > 0) --t.souls[static_cast<size_t>(si)];
  // Clearing collectSoul releases the lock, so exploring and mining are possible again.
  t.collectSoul = t.collectStart = 0;
  return Ok(s, r, Body());
}

}  // namespace

// The names are those that Vocabulary.cpp lists with ids 30, 31, 36 and 37.
void RegisterTowerHandlers(GameServer& server) {
  server.RegisterHandler("TowerIn", TowerIn);
  server.RegisterHandler("TowerExplore", TowerExplore);
  server.RegisterHandler("TowerMine", TowerMine);
  server.RegisterHandler("TowerGetSoul", TowerGetSoul);
}

}  // namespace server
