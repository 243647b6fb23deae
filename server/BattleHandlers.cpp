#include "server/BattleHandlers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/TowerHandlers.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr const char* kRepeatBattle = "861";

// Chapter, difficulty digit and stage digit of a stage code.
struct StageCode {
  int64_t chapter = 0, difficulty = 0, stage = 0;
};
std::optional<StageCode> PartsOf(const std::string& code) {
  if (code.size() < 3 || !WholeNumber(code)) return std::nullopt;
  return StageCode{std::stoll(code.substr(0, code.size() - 2)), code[code.size() - 2] - '0', code.back() - '0'};
}

Json* ChapterEntry(Json& state, int64_t c) {
  auto it = state.find("chapter");
  if (it == state.end() || !it->is_object()) return nullptr;
  for (auto e = it->begin(); e != it->end(); ++e)
    if (WholeNumber(e.key()) == c) return &e.value();
  return nullptr;
}

// "Easy;NormalAndHard" of a stored chapter entry.
std::pair<std::string, std::string> Tracks(const Json& entry) {
  auto parts = Split(TextOf(entry), ';');
  return {parts.size() > 0 ? parts[0] : "0", parts.size() > 1 ? parts[1] : "0"};
}

void SetTracks(Json& entry, const std::string& easy, const std::string& normal) { entry = easy + ";" + normal; }

}  // namespace

FightSide EnemySide(const EnemyRow& row, const FightTables& t, bool addRoleStats) {
  FightSide s;
  s.name = row.name;
  s.maxhp = std::max<int64_t>(1, std::llround(row.hp));
  double ap = row.atk, def = 0, spd = 0, crt = 0;
  size_t n = 0;
  if (addRoleStats)
    for (int64_t id : row.lineUp)
      if (const RoleRow* r = t.Role(id)) {
        ap += r->attack;
        def += r->defense;
        spd += r->speed;
        crt += r->critical;
        ++n;
      }
  const double k = n ? 1.0 / static_cast<double>(n) : 0;
  s.ap = std::max<int64_t>(1, std::llround(ap));
  s.defend = std::llround(row.def + def * k);
  s.speed = std::llround(row.spd + spd * k);
  s.critical = std::llround(row.crt + crt * k);
  s.roles = row.lineUp;
  for (int64_t id : row.skills)
    if (t.skills.count(id)) s.skills.push_back(id);
  return s;
}

namespace {

// A stand-in opponent for a ladder rank or an arena place that no player
// holds: the player's own line-up at 75% to 125% of its strength.
FightSide MirrorSide(const FightSide& ally, const std::string& name, host::RandomSource& rng) {
  FightSide s = ally;
  s.name = name;
  const double k = rng.Real(0.75, 1.25);
  s.maxhp = std::max<int64_t>(1, std::llround(static_cast<double>(ally.maxhp) * k));
  s.ap = std::max<int64_t>(1, std::llround(static_cast<double>(ally.ap) * k));
  s.defend = std::llround(static_cast<double>(ally.defend) * k);
  return s;
}

// The section whose state a fight changes: the first section of the server's
// list in which the user has a role (the fight requests name no section).
int64_t SectionOf(ServerState& s, BattleStates& b, int64_t uid) {
  ReplyTemplate t;
  std::string error;
  if (s.Files().Get("Login", &t, &error) == ReplyFiles::Status::Found && t.reply.contains("section") &&
      t.reply["section"].is_array())
    for (const Json& sec : t.reply["section"]) {
      auto parts = Split(TextOf(sec), ';');
      auto id = parts.empty() ? std::nullopt : ParseSectionId(parts[0]);
      if (id && b.sections->Find(uid, *id)) return *id;
    }
  return 1;
}

Json SideJson(const FightSide& side) { return Json{{"matrix", SideMatrix(side)}, {"roles", RolesText(side)}}; }

Json BuffJson(const std::vector<std::pair<int64_t, int64_t>>& buffs) {
  Json j = Json::object();
  for (const auto& [id, v] : buffs) j[std::to_string(id)] = v;
  return j;
}

void Grant(Json& state, const RewardRow* row) {
  if (!row) return;
  for (size_t i = 0; i < row->ids.size(); ++i) {
    const std::string& id = row->ids[i];
    if (id == "null" || Number(id) == 0 || i >= row->counts.size()) continue;
    GrantToState(state, id, row->counts[i]);
  }
}

template <class M>
const RewardRow* RowOf(const M& m, int64_t key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

Reply Fight(int kind, const Request& r, ServerState& s, BattleStates& b) {
  Account* who = s.AccountOf(r);
  if (!who) return s.Result(r.function, kResultInvalidInput);
  const int64_t section = SectionOf(s, b, who->uid);
  Json* state = b.sections->Find(who->uid, section);
  if (!state) return s.Result(r.function, kResultNoSectionData);
  const FightTables* t = b.Tables(s);
  if (!t) return s.Result(r.function, kResultSystemError);

  const FightSide ally = PlayerSide(*state, *t);
  FightSide enemy;
  const bool towerFight = kind == game::BattleStateType::TowerBossFight ||
                          kind == game::BattleStateType::TowerFiendFight ||
                          kind == game::BattleStateType::TowerEventFight;
  TowerProgress noClimb;
  TowerProgress& tower = towerFight ? s.Towers().Of(who->uid, section) : noClimb;
  if (towerFight) SettleTower(tower, *state, b.now());
  int64_t stage = 0;
  const RewardRow* reward = nullptr;
  switch (kind) {
    case game::BattleStateType::OneFight: {
      auto code = WholeNumber(r.Param("warID"));
      auto parts = code ? PartsOf(r.Param("warID")) : std::nullopt;
      auto row = code ? t->stages.find(*code) : t->stages.end();
      Json* entry = parts ? ChapterEntry(*state, parts->chapter) : nullptr;
      if (!parts || row == t->stages.end() || !entry) return s.Result(r.function, kResultInvalidInput);
      // Only an open stage: its track complete, or the stage at or before the track's frontier.
      auto [easy, normal] = Tracks(*entry);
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
      const Json* holder = nullptr;
      std::string name = "挑战者" + std::to_string(*rank);
      if (b.pvp) {
        const std::string refused = b.pvp->LadderCheck(s, who->uid, section, *rank, &holder, &name);
        if (!refused.empty()) return s.Result(r.function, refused);
      }
      enemy = holder ? PlayerSide(*holder, *t) : MirrorSide(ally, name, b.random);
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
      if (tower.progress < static_cast<int64_t>(Number(std::string(ceiling.value_or("0")))))
        return s.Result(r.function, kResultInvalidInput);
      enemy = EnemySide(row->second, *t, true);
      reward = RowOf(t->towerRewards, *floor);
      break;
    }
    case game::BattleStateType::TowerFiendFight: {
      auto row = t->tower.find(1000 + tower.fiendLv);
      if (tower.fiendNum <= 0 || row == t->tower.end()) return s.Result(r.function, kResultInvalidInput);
      enemy = EnemySide(row->second, *t, true);
      reward = RowOf(t->towerRewards, 1000 + tower.fiendLv);
      break;
    }
    case game::BattleStateType::TowerEventFight: {
      auto row = t->tower.find(tower.eventID);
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
      if (b.pvp) {
        const std::string refused = b.pvp->ArenaCheck(s, who->uid, section, other, &name);
        if (!refused.empty()) return s.Result(r.function, refused);
      } else if (b.beaten[who->uid].count(other)) {
        return s.Result(r.function, kRepeatBattle);
      }
      auto otherUid = WholeNumber(other);
      Json* otherState = otherUid && *otherUid != who->uid ? b.sections->Find(*otherUid, SectionOf(s, b, *otherUid))
                                                           : nullptr;
      if (otherState) {
        enemy = PlayerSide(*otherState, *t);
      } else {
        enemy = MirrorSide(ally, name, b.random);
      }
      break;
    }
    default:
      return s.Result(r.function, kResultInvalidInput);
  }

  const FightResult fight = SimulateFight(ally, enemy, *t, b.random);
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
        const std::string nw = NextFrontier(*state, *t, stage);
        if (!nw.empty() && ApplyNwToState(*state, nw, std::to_string(stage), won)) body["nw"] = nw;
        Grant(*state, reward);
      }
      break;
    case game::BattleStateType::PvpFight:
      GrantToState(*state, std::to_string(game::Item_PvpPoint), won ? "2" : "1");
      if (b.pvp) b.pvp->LadderOutcome(s, who->uid, section, stage, won);
      break;
    case game::BattleStateType::TowerBossFight:
      if (won) {
        if (tower.maxFloor < tower.achieveFloor + 1) Grant(*state, reward);
        // Past the top floor the highest floor becomes one beyond it, so the
        // top floor's reward is granted once.
        if (tower.maxFloor < tower.achieveFloor + 1)
          tower.maxFloor = tower.achieveFloor >= t->floorCount ? t->floorCount + 1 : tower.maxFloor + 1;
        if (tower.achieveFloor < t->floorCount) {
          ++tower.achieveFloor;
          tower.progress = 0;
        }
      }
      break;
    case game::BattleStateType::TowerFiendFight:
      if (won) {
        Grant(*state, reward);
        ++tower.fiendLv;
        --tower.fiendNum;
      }
      break;
    case game::BattleStateType::TowerEventFight:
      if (won) {
        Grant(*state, reward);
        tower.eventID = 0;
      }
      break;
    case game::BattleStateType::ArenaPvpFight:
      if (b.pvp) {
        auto [id, num] = b.pvp->ArenaOutcome(s, who->uid, section, r.Param("BuserID"), won);
        body["id"] = id;
        body["num"] = num;
        break;
      }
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
    tables = s.TablesLoaded() ? LoadFightTables(s.Tables(), &error) : nullptr;
    if (!s.TablesLoaded()) error = "the server's tables are not loaded";
    if (!tables) s.Log("fights: tables not loaded: " + error);
  }
  return tables.get();
}

bool ApplyNwToState(Json& state, const std::string& nw, const std::string& warId, bool won) {
  if (nw != "1") {
    auto p = PartsOf(nw);
    if (!p) return false;
    if (Json* e = ChapterEntry(state, p->chapter)) {
      auto [easy, normal] = Tracks(*e);
      if (p->difficulty == 1)
        SetTracks(*e, nw, normal);
      else
        SetTracks(*e, easy, nw);
      return true;
    }
    Json* prev = p->difficulty == 1 ? ChapterEntry(state, p->chapter - 1) : nullptr;
    if (!prev) return false;
    auto [easy, normal] = Tracks(*prev);
    SetTracks(*prev, "1", won && p->stage == 1 ? std::to_string(p->chapter - 1) + "21" : normal);
    state["chapter"][std::to_string(p->chapter)] = nw + ";0";
    return true;
  }
  auto w = PartsOf(warId);
  Json* e = w ? ChapterEntry(state, w->chapter) : nullptr;
  if (!e || w->difficulty == 1) return false;
  SetTracks(*e, Tracks(*e).first, "1");
  return true;
}

std::string NextFrontier(const Json& state, const FightTables& t, int64_t warId) {
  auto w = PartsOf(std::to_string(warId));
  Json copy = state;  // ChapterEntry wants a mutable object; the state is not changed
  Json* e = w ? ChapterEntry(copy, w->chapter) : nullptr;
  if (!e) return {};
  auto [easy, normal] = Tracks(*e);
  const bool easyTrack = w->difficulty == 1;
  if ((easyTrack ? easy : normal) != std::to_string(warId)) return {};  // not the frontier: no progress
  auto at = std::find(t.stageOrder.begin(), t.stageOrder.end(), warId);
  if (at == t.stageOrder.end()) return {};
  for (auto it = at + 1; it != t.stageOrder.end(); ++it) {
    auto p = PartsOf(std::to_string(*it));
    if (p && p->chapter == w->chapter && (p->difficulty == 1) == easyTrack) return std::to_string(*it);
  }
  if (!easyTrack) return "1";
  const int64_t next = (w->chapter + 1) * 100 + 11;
  return std::find(t.stageOrder.begin(), t.stageOrder.end(), next) != t.stageOrder.end() ? std::to_string(next)
                                                                                       : std::string();
}

FightSide PlayerSide(const Json& state, const FightTables& t) {
  auto game = Split(state.contains("game") ? TextOf(state.at("game")) : std::string(), ';');
  std::string active = "s1";
  std::vector<std::string> squad;
  if (state.contains("sudoku") && state.at("sudoku").is_object()) {
    const Json& su = state.at("sudoku");
    if (su.contains("default")) active = TextOf(su.at("default"));
    if (su.contains(active)) squad = Split(TextOf(su.at(active)), ';');
  }
  // Owned monsters by UCID: their 13-field records.
  std::map<std::string, std::vector<std::string>> owned;
  if (state.contains("role") && state.at("role").is_array())
    for (const Json& m : state.at("role")) {
      auto f = Split(TextOf(m), ';');
      if (f.size() >= 9) owned[f[0]] = f;
    }
  auto num = [](const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? static_cast<int64_t>(Number(f[i])) : int64_t{0};
  };
  std::vector<SquadMember> members;
  for (const std::string& ucid : squad) {
    auto it = owned.find(ucid);
    if (it == owned.end()) continue;
    const auto& f = it->second;
    SquadMember m;
    m.monsterId = num(f, 1);
    if (!t.Role(m.monsterId)) continue;
    m.level = num(f, 2);
    m.cls = num(f, 3);
    m.wake = num(f, 4);
    m.breakUp = num(f, 5);
    m.strong = num(f, 6);
    m.leader = f[7] == "1";
    m.relic = num(f, 8);
    for (size_t k = 0; k < 4; ++k) m.breakBonus[k] = 9 + k < f.size() ? Number(f[9 + k]) : 0;
    members.push_back(m);
    if (members.size() == static_cast<size_t>(game::Max_EmbattleNum)) break;
  }
  return SquadSide(game.empty() ? std::string("-") : game[0], members, t);
}

std::shared_ptr<BattleStates> RegisterBattleHandlers(GameServer& server, std::shared_ptr<SectionStates> sections,
                                                     uint64_t seed) {
  auto b = std::make_shared<BattleStates>();
  b->sections = std::move(sections);
  b->random.Seed(seed);
  // The server's own clock replaces it (GameServer); alone it is the system's.
  b->now = [] {
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  const std::pair<const char*, int> kinds[] = {
      {"oneFight", game::BattleStateType::OneFight},           {"PVPfight", game::BattleStateType::PvpFight},
      {"TowerBossFight", game::BattleStateType::TowerBossFight}, {"TowerFiendFight", game::BattleStateType::TowerFiendFight},
      {"TowerEventFight", game::BattleStateType::TowerEventFight}, {"PVPwar", game::BattleStateType::ArenaPvpFight},
  };
  for (const auto& [fn, kind] : kinds)
    server.RegisterHandler(fn, [b, kind = kind](const Request& r, ServerState& s) { return Fight(kind, r, s, *b); });
  return b;
}

}  // namespace server
