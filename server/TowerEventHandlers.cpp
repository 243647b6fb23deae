#include "server/TowerEventHandlers.h"

#include <algorithm>
#include <string>

#include "Logic/ExcelManager.h"
#include "Logic/TowerRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Tower.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kResultNoSouls = "821";

// The player's state and climb, settled to now; a refusal for an unknown
// user or a section without state.
struct Player {
  const Account* who = nullptr;
  Json* state = nullptr;
  TowerProgress* tower = nullptr;
};

std::optional<Reply> Enter(RequestContext& ctx, Player& p) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  p.who = who;
  p.state = ctx.Player();
  if (!p.state) return s.Result(r.function, kResultNoSectionData);
  p.tower = &s.Towers().Of(who->uid, who->section);
  SettleTower(*p.tower, *p.state, ctx.NowSeconds());
  return std::nullopt;
}

Reply TowerEvent(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Player p;
  if (auto refused = Enter(ctx, p)) return *refused;
  // Only the event the last explore offered in place of the one held: an
  // event is found by exploring, never named into the climb by a request.
  const auto e = WholeNumber(r.Param("event"));
  if (!e || *e == 0 || *e != p.tower->offeredEvent) return s.Result(r.function, kResultInvalidInput);
  p.tower->eventID = *e;
  p.tower->eventTimeStart = ctx.NowSeconds();
  p.tower->offeredEvent = 0;
  return s.Result(r.function, kResultOk);
}

Reply TowerEventBuy(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Player p;
  if (auto refused = Enter(ctx, p)) return *refused;
  TowerProgress& t = *p.tower;
  const auto price = game::IsDevilContract(t.eventID) ? game::ContractPrice(s.Tables(), t.eventID) : std::nullopt;
  // A repeated purchase finds the contract gone and is refused.
  if (!price) return s.Result(r.function, kResultInvalidInput);
  if (GameValue(*p.state, kSoulNum) < static_cast<double>(*price)) return s.Result(r.function, kResultNoSouls);
  GrantToState(*p.state, std::to_string(game::Item_SoulStone), std::to_string(-*price));
  Granted got;
  GrantItem({s, p.who->uid, p.who->section, *p.state}, t.eventID, 1, &got);
  t.eventID = t.eventTimeStart = 0;
  Json body{{"result", kResultOk}, {"role", got.roles.empty() ? Json("") : got.roles[0]}};
  return Reply{s.IdFor(r.function), body.dump()};
}

Reply TowerReset(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Player p;
  if (auto refused = Enter(ctx, p)) return *refused;
  TowerProgress& t = *p.tower;
  t.fiendLv = t.currentFloor = t.achieveFloor = 1;
  t.fiendNum = t.progress = 0;
  std::fill(t.souls.begin(), t.souls.end(), 0);
  // A soul being collected is lost, not granted.
  t.collectSoul = t.collectStart = 0;
  t.eventID = t.eventTimeStart = t.offeredEvent = 0;
  return s.Result(r.function, kResultOk);
}

}  // namespace

void RegisterTowerEventHandlers(GameServer& server) {
  server.RegisterHandler("TowerEvent", [](RequestContext& ctx) { return TowerEvent(ctx); });
  server.RegisterHandler("TowerEventBuy",
                         [](RequestContext& ctx) { return TowerEventBuy(ctx); });
  server.RegisterHandler("TowerReset", [](RequestContext& ctx) { return TowerReset(ctx); });
}

}  // namespace server
