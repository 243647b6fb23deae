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
#include "server/rules/Sections.h"
#include "server/StateEdits.h"
#include "server/rules/Fights.h"

namespace server {

// Fight-side state of the server, used only under the server's lock.
struct BattleStates {
  std::shared_ptr<const FightTables> tables;  // loaded on the first fight
  std::map<int64_t, std::set<std::string>> beaten;  // arena opponents beaten, by user (without PvP rules)
  std::shared_ptr<PvpFightRules> pvp;

  const FightTables* Tables(ServerState& s);
};

//  oneFight        userID, warID       -> 200, fight, "nw" when progress moves; 801 unknown user or stage not open
//  PVPfight        userID, rank        -> 200, fight; 801 bad rank
// The tower fights read and move the climb of ServerState::Towers (server/rules/Tower.h).
//  TowerBossFight  userID, floor       -> 200, fight; 801 floor is not the climb's floor or its explores are not done
//  TowerFiendFight userID, floor       -> 200, fight; 801 no fiend phantom left
//  TowerEventFight userID              -> 200, fight; 801 no devil challenge open
//  PVPwar          userID, BuserID     -> 200, fight, "id", "num"; 861 opponent already beaten
// Each fight plays in the section the player entered last and draws from the
// server's one seeded random source.
std::shared_ptr<BattleStates> RegisterBattleHandlers(GameServer& server);

}  // namespace server
