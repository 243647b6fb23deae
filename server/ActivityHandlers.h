#pragma once
#include <cstdint>
#include <string>

#include "server/GameServer.h"
#include "server/PlayerStates.h"

namespace server {

// The reward activities, the dated charge activities and the gift codes:
//  Activity        userID, actID (an activity tier) -> 200 with res (ID, num)
//                  and role (the new monsters); 801 unknown user, no such
//                  tier, a tier not reached (the first-charge tier: nothing
//                  bought yet) or a seven-day tier after the seventh day;
//                  836 already claimed
//  ActivityCharge  userID, actID (a charge tier), actType (1 daily, 2
//                  cumulative) -> 200 with res and role; 801 unknown user, no
//                  charge activity of that type running, a tier not in it or
//                  not reached; 836 already claimed
//  CDKEY           userID, cdkey -> 200 with res; 826 no such code, 827 the
//                  code has expired, 829 not for this section, 832 already
//                  redeemed by this player
// Gift codes are read once from <dataRoot>/data/giftcodes.json.
void RegisterActivityHandlers(GameServer& server, const std::string& dataRoot);

// Brings the counters "ActivityIn" answers up to date for the user's role in
// the section he entered last: a new login day, the owned monsters by
// quality, a new day or a new charge activity starting the charge amounts
// and their claimed lists over.
void RefreshActivity(ServerState& s, int64_t uid, HubProgress& hub);

// A fulfilled purchase of that pack: its price counts toward today's charge
// and toward the cumulative charge activity running now.
void NoteCharge(ServerState& s, HubProgress& hub, const std::string& pack);

}  // namespace server
