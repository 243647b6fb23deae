#pragma once
// The devil events and the reset of the demon tower on the section server,
// over the climbs of ServerState::Towers (server/rules/Tower.h):
//  TowerEvent     userID, event -> 200; the event takes the place of the
//                 waiting one with its full 7200 s. 801 an id that is no
//                 devil event (a challenge without its fight row, a contract
//                 monster no floor lists)
//  TowerEventBuy  userID        -> 200, role (the new monster's record); the
//                 contract's soul stones are spent and the event ends.
//                 801 no contract waiting or no price for it, 821 too few soul stones
//  TowerReset     userID        -> 200; the climb starts again from floor 1
//                 (fiends, deposits, a running collection and the event go;
//                 the highest floor, speeders, vouchers and stamina stay)
// All three: 801 unknown user, 865 no state in the entered section.
#include <memory>

#include "server/GameServer.h"
#include "server/rules/Tower.h"

namespace server {

void RegisterTowerEventHandlers(GameServer& server);

}  // namespace server
