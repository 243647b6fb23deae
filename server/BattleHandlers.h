#pragma once
// The six fight requests of the section server: each builds both sides from
// the player's stored state and the tables, simulates the fight, applies the
// same grants and progress the client applies to its copy, and answers with
// the whole fight.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "host/loop/RandomSource.h"
#include "server/FightSim.h"
#include "server/FightTables.h"
#include "server/GameServer.h"
#include "server/SectionHandlers.h"
#include "server/StateEdits.h"

namespace server {

// What the ladder and arena fights ask of the PvP rules (server/PvpHandlers).
// Without them the ladder fights stand-ins and the arena keeps its beaten
// opponents in memory.
class PvpFightRules {
 public:
  virtual ~PvpFightRules() = default;
  // Before a ladder fight on rank: "" to fight (with the state of the player
  // holding that rank in *opponent, or else a stand-in named *name), or the
  // result code that refuses it.
  virtual std::string LadderCheck(ServerState& s, int64_t uid, int64_t section, int64_t rank, const Json** opponent,
                                  std::string* name) = 0;
  virtual void LadderOutcome(ServerState& s, int64_t uid, int64_t section, int64_t rank, bool won) = 0;
  // Before an arena fight: "" to fight (*name: a stand-in's name), or the refusing code.
  virtual std::string ArenaCheck(ServerState& s, int64_t uid, int64_t section, const std::string& other,
                                 std::string* name) = 0;
  // After it: the winning-streak reward as (item id, count), ("0", "0") for none.
  virtual std::pair<std::string, std::string> ArenaOutcome(ServerState& s, int64_t uid, int64_t section,
                                                           const std::string& other, bool won) = 0;
};

// Fight-side state of the server, used only under the server's lock.
struct BattleStates {
  std::shared_ptr<const FightTables> tables;  // loaded on the first fight
  std::map<int64_t, std::set<std::string>> beaten;  // arena opponents beaten, by user (without PvP rules)
  std::shared_ptr<PvpFightRules> pvp;

  const FightTables* Tables(ServerState& s);
};

// Moves the stored chapter progress ("chapter": {"<c>": "Easy;NormalAndHard"})
// by a stage fight's "nw" exactly as the client moves its copy. False when
// nothing changed.
bool ApplyNwToState(Json& state, const std::string& nw, const std::string& warId, bool won);
// The frontier after a won stage: a stage code, "1" when the track of warId
// is complete, or "" when progress does not move (a stage behind the frontier,
// or the end of the tables).
std::string NextFrontier(const Json& state, const FightTables& t, int64_t warId);
// Adds a signed amount of an item to the stored state as the client's copy
// adds it (player record fields, item maps by id range; other ids are dropped).
// An opponent from a stage or tower row; tower rows add their line-up's role
// stats to the row's own.
FightSide EnemySide(const EnemyRow& row, const FightTables& t, bool addRoleStats);
// The player's side from the stored state's active squad.
FightSide PlayerSide(const Json& state, const FightTables& t);

//  oneFight        userID, warID       -> 200, fight, "nw" when progress moves; 801 unknown user or stage not open
//  PVPfight        userID, rank        -> 200, fight; 801 bad rank
// The tower fights read and move the climb of ServerState::Towers (server/TowerHandlers.h).
//  TowerBossFight  userID, floor       -> 200, fight; 801 floor is not the climb's floor or its explores are not done
//  TowerFiendFight userID, floor       -> 200, fight; 801 no fiend phantom left
//  TowerEventFight userID              -> 200, fight; 801 no devil challenge open
//  PVPwar          userID, BuserID     -> 200, fight, "id", "num"; 861 opponent already beaten
// Each fight plays in the section the player entered last and draws from the
// server's one seeded random source.
std::shared_ptr<BattleStates> RegisterBattleHandlers(GameServer& server);

}  // namespace server
