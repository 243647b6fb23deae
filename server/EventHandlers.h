#pragma once
// The daily sign-in and the achievements on the section server.
#include <cstdint>
#include <string>

#include "server/GameServer.h"

namespace server {

//  Sign1    userID -> 200, "res" {ID, num}: the reward of the period now open
//           (the day's Excel_Sign row, slot 1 for the first sign of a date,
//           2 from 12:00, 3 from 18:00); 835 no period open; 823 the reward
//           does not fit the idle bag; 801 unknown user; 865 no state
//  Achieve  userID, actID -> 200, "res" {ID, num}: the tier's reward; 801
//           unknown user or tier; 836 claimed before; 800 not reached or an
//           earlier tier of its kind unclaimed; 823 no room; 865 no state
void RegisterEventHandlers(GameServer& server);

}  // namespace server
