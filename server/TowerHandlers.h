#pragma once
// The demon tower of the section server: each player's climb per section
// (ServerState::Towers, saved with the other player data) as a state
// machine over the server's clock: stamina regenerating one point per 60 s
// up to the player's limit, fiend phantoms, floor progress up to the floor
// boss, soul deposits and their timed collection, devil events living
// 7200 s, soul speeders and vouchers. Explore finds are drawn from the
// floor's pool with the seeded source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/loop/RandomSource.h"
#include "server/GameServer.h"
#include "server/PlayerStates.h"
#include "server/rules/Tower.h"

namespace server {


//  TowerIn       userID                 -> 200, tower, evtt, vitt, vit, cltt; 801 unknown user, 865 no role
//  TowerExplore  userID, floor[, num=10] -> 200, climb, event, id, num, exp; 838 a soul is being collected,
//                                          839 stamina, 862 no voucher, 801 floor not open or its boss waiting
//  TowerMine     userID, soulID          -> 200; 838 another collection runs, 801 no deposit of that soul
//  TowerGetSoul  userID, type (1 speed-up, 2 collect) -> 200; 801 no collection, too few speeders, not finished
void RegisterTowerHandlers(GameServer& server);

}  // namespace server
