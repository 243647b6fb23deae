#pragma once

#include "server/GameServer.h"

namespace server {

// Monster growth, in the state of the section the player entered last, with
// the costs of the same tables the client reads (docs/protocol.md, "Growth"):
//  CharLevelUp  userID, ucid, level -> 200 + "exp" (experience left)
//  CharClassUp  userID, ucid        -> 200
//  BreakUp      userID, ucid        -> 200 + "brkup" (the new break-up level)
//  Strong       userID, ucid, diamond (0/1) -> 200 a step up, 812 a failed
//               attempt; both take the costs
//  WakeUp       userID, ucid        -> 200
//  MajorStrong  userID, ucid (the leader) -> 200
//  MajorSkill   userID, skill, ucid (the leader) -> 200
// Refusals take nothing: 801 unknown user, monster or parameter, 865 no
// state, 813 at the top, 816 experience, 814 gold, 811 diamonds, 864 items,
// 817 strengthen level below 20, 843 no relic for the next leader level.
// The strengthen outcome is drawn from the server's seeded random source.
void RegisterGrowthHandlers(GameServer& server);

}  // namespace server
