/*
 * Serves six fight requests with one function, Fight, bound to each request name together with its
 * kind. A first switch checks the request and picks the enemy and the reward row, one simulation
 * follows, and a second switch on the same kind applies the outcome. Every refusal comes before
 * the simulation, so a refused request reaches none of the grants. The handlers share one
 * BattleStates, which caches the fight tables, remembers arena wins and carries the optional PvP
 * rules.
 */
#include "server/BattleHandlers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Tower.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kRepeatBattle = "861";

}  // namespace

namespace {

// A stand-in opponent for a ladder rank or an arena place that no player
// holds: the player's own line-up at 75% to 125% of its strength.
FightSide MirrorSide(const FightSide& ally, const std::string& name, host::RandomSource& rng) {
  // Everything not set below, such as the roles, is copied from the player's side unchanged.
  FightSide s = ally;
  s.name = name;
  // One draw scales all three values, so the opponent is stronger or weaker evenly. With k = 0.8 a
  // maxhp of 1001 gives 800.8, rounded to 801. Health and attack are kept at 1 or more, while
  // defence may round to 0.
  const double k = rng.Real(0.75, 1.25);
  s.maxhp = std::max<int64_t>(1, std::llround(static_cast<double>(ally.maxhp) * k));
  s.ap = std::max<int64_t>(1, std::llround(static_cast<double>(ally.ap) * k));
  s.defend = std::llround(static_cast<double>(ally.defend) * k);
  return s;
}

Json SideJson(const FightSide& side) { return Json{{"matrix", SideMatrix(side)}, {"roles", RolesText(side)}}; }

Json BuffJson(const std::vector<std::pair<int64_t, int64_t>>& buffs) {
  Json j = Json::object();
  for (const auto& [id, v] : buffs) j[std::to_string(id)] = v;
  return j;
}

// Pays a reward row whose ids and counts are parallel lists. A null row pays nothing, so callers
// may pass a failed lookup straight in. The placeholder "null", an id that reads as 0 and an id
// with no count beside it are skipped without stopping the rest.
void Grant(const GrantTarget& to, const RewardRow* row) {
  if (!row) return;
  for (size_t i = 0; i < row->ids.size(); ++i) {
    const std::string& id = row->ids[i];
    if (id == "null" || Number(id) == 0 || i >= row->counts.size()) continue;
    GrantItem(to, id, row->counts[i]);
  }
}

// Returns a pointer into the map itself, so it is good only while the tables live. A missing key
// gives null, which Grant accepts.
template <class M>
const RewardRow* RowOf(const M& m, int64_t key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

Reply Fight(int kind, RequestContext& ctx, BattleStates& b) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  // The fight requests name no section: they play in the one entered last.
  const int64_t section = ctx.Section();
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  const FightTables* t = b.Tables(s);
  if (!t) return s.Result(r.function, kResultSystemError);

  const FightSide ally = PlayerSide(*state, *t);
  FightSide enemy;
  const bool towerFight = kind == game::BattleStateType::TowerBossFight ||
                          kind == game::BattleStateType::TowerFiendFight ||
                          kind == game::BattleStateType::TowerEventFight;
  // The reference below has to bind to something; other fights get this throwaway value and never
  // look up a climb.
  TowerProgress noClimb;
  TowerProgress& tower = towerFight ? s.Towers().Of(who->uid, section) : noClimb;
  // Has to run before the tower cases below, which read the climb's floor, progress, phantoms and
  // event.
  if (towerFight) SettleTower(tower, *state, ctx.NowSeconds());
  // Carries the stage code of a oneFight, or the rank of a ladder fight, over to the second
  // switch.
  int64_t stage = 0;
  const RewardRow* reward = nullptr;
  switch (kind) {
    case game::BattleStateType::OneFight: {
      auto code = WholeNumber(r.Param("warID"));
      auto parts = code ? StageParts(r.Param("warID")) : std::nullopt;
      auto row = code ? t->stages.find(*code) : t->stages.end();
      Json* entry = parts ? ChapterEntryOf(*state, parts->chapter) : nullptr;
      if (!parts || row == t->stages.end() || !entry) return s.Result(r.function, kResultInvalidInput);
      // Only an open stage: its track complete, or the stage at or before the track's frontier.
      auto [easy, normal] = ChapterTracks(*entry);
      // With a frontier of 105, stages 104 and 105 pass and 106 is refused. A frontier of "1"
      // skips the comparison, and one that is unreadable or below 100 opens nothing.
      const std::string& frontier = parts->difficulty == 1 ? easy : normal;
      auto f = WholeNumber(frontier);
      if (frontier != "1" && (!f || *f < 100 || *code > *f)) return s.Result(r.function, kResultInvalidInput);
      stage = *code;
      enemy = EnemySide(row->second, *t, false);
      reward = RowOf(t->stageRewards, stage);
      break;
    }
    case game::BattleStateType::PvpFight: {
      auto rank = WholeNumber(r.Param("rank"));
      if (!rank || *rank < 1) return s.Result(r.function, kResultInvalidInput);
      // Stays null when there are no PvP rules or they report no holder; the enemy is then a
      // mirror under the name above.
      const Json* holder = nullptr;
      std::string name = "挑战者" + std::to_string(*rank);
      if (b.pvp) {
        const std::string refused = b.pvp->LadderCheck(s, who->uid, section, *rank, &holder, &name);
        if (!refused.empty()) return s.Result(r.function, refused);
      }
      enemy = holder ? PlayerSide(*holder, *t) : MirrorSide(ally, name, ctx.random);
      stage = *rank;
      break;
    }
    case game::BattleStateType::TowerBossFight: {
      auto floor = WholeNumber(r.Param("floor"));
      auto row = floor ? t->tower.find(*floor) : t->tower.end();
      if (!floor || *floor != tower.achieveFloor || *floor > t->floorCount || row == t->tower.end())
        return s.Result(r.function, kResultInvalidInput);
      // The boss comes out only once the floor's explores are done.
      const auto ceiling = s.Tables().GetExcel_Tower_Climb(*floor, "Ceiling");
      if (tower.progress < IntegerIn(std::string(ceiling.value_or("0"))))
        return s.Result(r.function, kResultInvalidInput);
      enemy = EnemySide(row->second, *t, true);
      reward = RowOf(t->towerRewards, *floor);
      break;
    }
    case game::BattleStateType::TowerFiendFight: {
      // Phantoms share the tower tables with the floors, at 1000 plus their level: level 3 fights
      // row 1003 and is paid from reward row 1003. The level comes from the stored climb, not from
      // the request.
      auto row = t->tower.find(1000 + tower.fiendLv);
      if (tower.fiendNum <= 0 || row == t->tower.end()) return s.Result(r.function, kResultInvalidInput);
      enemy = EnemySide(row->second, *t, true);
      reward = RowOf(t->towerRewards, 1000 + tower.fiendLv);
      break;
    }
    case game::BattleStateType::TowerEventFight: {
      auto row = t->tower.find(tower.eventID);
      // A won event sets eventID to 0, which this range refuses. The upper bound keeps events away
      // from the phantom rows above 1000.
      if (tower.eventID < 1 || tower.eventID > 199 || row == t->tower.end())
        return s.Result(r.function, kResultInvalidInput);
      enemy = EnemySide(row->second, *t, true);
      reward = RowOf(t->towerRewards, tower.eventID);
      break;
    }
    case game::BattleStateType::ArenaPvpFight: {
      const std::string& other = r.Param("BuserID");
      if (other.empty()) return s.Result(r.function, kResultInvalidInput);
      std::string name = "守擂者" + other;
      // With PvP rules ArenaCheck alone decides who may be fought; without them the beaten set
      // refuses a second win over the same opponent.
      if (b.pvp) {
        const std::string refused = b.pvp->ArenaCheck(s, who->uid, section, other, &name);
        if (!refused.empty()) return s.Result(r.function, refused);
      } else if (b.beaten[who->uid].count(other)) {
        return s.Result(r.function, kRepeatBattle);
      }
      auto otherUid = WholeNumber(other);
      // The arena pairs roles of one section: the opponent is read there.
      const Json* otherState = otherUid && *otherUid != who->uid ? s.Sections().Peek(*otherUid, section) : nullptr;
      if (otherState) {
        enemy = PlayerSide(*otherState, *t);
      } else {
        enemy = MirrorSide(ally, name, ctx.random);
      }
      break;
    }
    default:
      return s.Result(r.function, kResultInvalidInput);
  }

  // Draws from the same generator as MirrorSide, so for a given seed the order of these calls
  // affects the result.
  const FightResult fight = SimulateFight(ally, enemy, *t, ctx.random);
  const bool won = fight.resultCode == 0;

  Json body = Json::object();
  body["result"] = kResultOk;
  body["I"] = SideJson(ally);
  body["He"] = SideJson(enemy);
  Json rounds = Json::array();
  for (const FightAction& a : fight.actions)
    rounds.push_back(Json{{"data", a.Text()}, {"abuf", BuffJson(a.abuf)}, {"bbuf", BuffJson(a.bbuf)}});
  body["fight"] = Json{{"resultCode", std::to_string(fight.resultCode)}, {"rounds", std::move(rounds)}};

  // The same grants and progress the client applies to its copy.
  switch (kind) {
    case game::BattleStateType::OneFight:
      if (won) {
        // ApplyNwToState is called inside the condition for its effect on the state, and "nw" is
        // sent only if it accepts the move. The reward is outside that condition, so winning a
        // stage again pays even when progress stays put.
        const std::string nw = NextFrontier(*state, *t, stage);
        if (!nw.empty() && ApplyNwToState(*state, nw, std::to_string(stage), won)) body["nw"] = nw;
        Grant({s, who->uid, section, *state}, reward);
      }
      break;
    case game::BattleStateType::PvpFight:
      // A lost ladder fight still pays one point.
      GrantItem({s, who->uid, section, *state}, game::Item_PvpPoint, won ? 2 : 1);
      if (b.pvp) b.pvp->LadderOutcome(s, who->uid, section, stage, won);
      break;
    case game::BattleStateType::TowerBossFight:
      if (won) {
        // This test must come before maxFloor changes. With achieveFloor 7 and maxFloor 7, 7 < 8
        // pays the reward and both become 8. With maxFloor already 12, winning floor 7 pays
        // nothing but still climbs to 8.
        if (tower.maxFloor < tower.achieveFloor + 1) Grant({s, who->uid, section, *state}, reward);
        // Past the top floor the highest floor becomes one beyond it, so the
        // top floor's reward is granted once.
        if (tower.maxFloor < tower.achieveFloor + 1)
          tower.maxFloor = tower.achieveFloor >= t->floorCount ? t->floorCount + 1 : tower.maxFloor + 1;
        // Explores are counted per floor, so progress restarts with each new one. On the top floor
        // both values stay, and its boss can be fought again.
        if (tower.achieveFloor < t->floorCount) {
          ++tower.achieveFloor;
          tower.progress = 0;
        }
      }
      break;
    case game::BattleStateType::TowerFiendFight:
      if (won) {
        // The reward row was picked before the fight, so it belongs to the level just beaten, not
        // the one set next. A loss uses up no phantom.
        Grant({s, who->uid, section, *state}, reward);
        ++tower.fiendLv;
        --tower.fiendNum;
      }
      break;
    case game::BattleStateType::TowerEventFight:
      if (won) {
        Grant({s, who->uid, section, *state}, reward);
        tower.eventID = 0;
      }
      break;
    case game::BattleStateType::ArenaPvpFight:
      if (b.pvp) {
        // Called after a loss as well as a win, and its answer supplies the id and num sent back.
        auto [id, num] = b.pvp->ArenaOutcome(s, who->uid, section, r.Param("BuserID"), won);
        body["id"] = id;
        body["num"] = num;
        break;
      }
      // Only wins are remembered, so a lost opponent can be challenged again.
      if (won) b.beaten[who->uid].insert(r.Param("BuserID"));
      body["id"] = "0";
      body["num"] = "0";
      break;
  }
  return Reply{s.IdFor(r.function), body.dump()};
}

}  // namespace

const FightTables* BattleStates::Tables(ServerState& s) {
  if (!tables) {
    std::string error;
    // A failed load leaves the pointer null, so the next fight tries again and logs again; a
    // successful one is kept for good.
    tables = s.TablesLoaded() ? LoadFightTables(s.Tables(), &error) : nullptr;
    if (!s.TablesLoaded()) error = "the server's tables are not loaded";
    if (!tables) s.Log("fights: tables not loaded: " + error);
  }
  return tables.get();
}

// Each handler holds its own reference to the state, and the caller gets the same object, through
// which pvp can be set. The kind is captured by value because the array ends with this function.
std::shared_ptr<BattleStates> RegisterBattleHandlers(GameServer& server) {
  auto b = std::make_shared<BattleStates>();
  const std::pair<const char*, int> kinds[] = {
      {"oneFight", game::BattleStateType::OneFight},           {"PVPfight", game::BattleStateType::PvpFight},
      {"TowerBossFight", game::BattleStateType::TowerBossFight}, {"TowerFiendFight", game::BattleStateType::TowerFiendFight},
      {"TowerEventFight", game::BattleStateType::TowerEventFight}, {"PVPwar", game::BattleStateType::ArenaPvpFight},
  };
  for (const auto& [fn, kind] : kinds)
    server.RegisterHandler(fn, [b, kind = kind](RequestContext& ctx) { return Fight(kind, ctx, *b); });
  return b;
}

}  // namespace server
