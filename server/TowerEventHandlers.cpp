#include "server/TowerEventHandlers.h"

#include <algorithm>
#include <string>

#include "Logic/ExcelManager.h"
#include "Logic/TowerRules.h"
#include "server/GalleryRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Tower.h"

namespace server {

namespace {

constexpr const char* kResultNoSouls = "821";

// The player's state and climb, settled to now; a refusal for an unknown
// user or a section without state.
struct Player {
  Json* state = nullptr;
  TowerProgress* tower = nullptr;
};

std::optional<Reply> Enter(RequestContext& ctx, Player& p) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.EditAccount();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  p.state = ctx.Player();
  if (!p.state) return s.Result(r.function, kResultNoSectionData);
  p.tower = &s.Towers().Of(who->uid, who->section);
  SettleTower(*p.tower, *p.state, ctx.NowSeconds());
  return std::nullopt;
}

// A devil event the server could have offered: a challenge with its fight
// row, or a contract for a monster some floor prices.
bool KnownDevilEvent(const game::ExcelManager& x, int64_t e) {
  if (game::IsDevilChallenge(e)) return x.GetExcel_Tower_Battle(e, "Position").has_value();
  return game::IsDevilContract(e) && game::ContractPrice(x, e).has_value();
}

Reply TowerEvent(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Player p;
  if (auto refused = Enter(ctx, p)) return *refused;
  const auto e = WholeNumber(r.Param("event"));
  if (!e || !KnownDevilEvent(s.Tables(), *e)) return s.Result(r.function, kResultInvalidInput);
  p.tower->eventID = *e;
  p.tower->eventTimeStart = ctx.NowSeconds();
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
  const std::string role = AddNewMonster(*p.state, std::to_string(t.eventID));
  t.eventID = t.eventTimeStart = 0;
  Json body{{"result", kResultOk}, {"role", role}};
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
  t.eventID = t.eventTimeStart = 0;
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
