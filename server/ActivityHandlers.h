#pragma once
#include <cstdint>
#include <string>

#include "server/GameServer.h"
#include "server/PlayerStates.h"
#include "server/rules/Activity.h"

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

}  // namespace server
