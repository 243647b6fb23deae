#pragma once
// The tower's five auto-dig slots: unlocking one for diamonds, starting a dig
// of one of the four dig floors for 1 to 8 hours (paid in tower stamina and
// soul speeders), and collecting its crystals once its end time has passed.
// The slots are kept with the climb (TowerProgress::digs); the yield of each
// hour is drawn at collection from the dig floor's range with the seeded
// source.
#include <cstdint>
#include <functional>
#include <string>

#include "server/GameServer.h"
#include "server/PlayerStates.h"

namespace server {

// Slots a climb starts with: slot n is free for n up to `open`, locked above.
// A prepared player's state may carry "towerDig" (the number of free slots);
// the key is then taken out of the state.
void SeedDigSlots(TowerProgress& t, Json& state);
// The slot as the client reads it: {"t": end as yyyyMMddHHmmss or "0", "s", "f", "d"}, all texts.
Json DigSlotJson(const DigSlot& slot);

//  TowerDig userID, floor, dur, act, mine
//    act 0 query   -> 200, mine1..mine5
//    act 1 start   floor 1..4, dur 1..8, mine 1..5 (a free slot) -> 200, mine; 839 stamina, 801 speeders or input
//    act 2 collect mine (a finished dig) -> 200, id, num (three crystals and counts); 801 none or not finished
//    act 3 unlock  mine (the first locked slot) -> 200; 811 diamonds short; 801 otherwise
// All answer 801 for an unknown user and 865 without a role.
void RegisterTowerDigHandlers(GameServer& server);

}  // namespace server
