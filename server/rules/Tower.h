#pragma once
#include <cstdint>
#include <string>

#include "server/PlayerStates.h"
#include "server/ReplyFiles.h"

namespace server {

// The tower climb kept per user and section (TowerProgress), on the server's clock.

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

}  // namespace server
