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

namespace server {


// Brings the climb up to now: stamina regenerated (the player's "game"
// VitLimit), an expired devil event removed. A climb seen for the first
// time starts with full stamina, or as the prepared player's "tower" record
// when the state carries one (the key is then taken out of the state).
void SettleTower(TowerProgress& t, Json& state, int64_t now);
// The tower record text the client is sent (19 fields, none empty).
std::string TowerRecordText(int64_t uid, const TowerProgress& t);
// Adds tower stamina, soul speeders (650) or vouchers (801) bought or used
// elsewhere (rice rolls, the shops); false for any other id.
bool GrantTowerItem(TowerProgress& t, int64_t id, int64_t num);

//  TowerIn       userID                 -> 200, tower, evtt, vitt, vit, cltt; 801 unknown user, 865 no role
//  TowerExplore  userID, floor[, num=10] -> 200, climb, event, id, num, exp; 838 a soul is being collected,
//                                          839 stamina, 862 no voucher, 801 floor not open or its boss waiting
//  TowerMine     userID, soulID          -> 200; 838 another collection runs, 801 no deposit of that soul
//  TowerGetSoul  userID, type (1 speed-up, 2 collect) -> 200; 801 no collection, too few speeders, not finished
void RegisterTowerHandlers(GameServer& server);

}  // namespace server
