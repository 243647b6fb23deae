#pragma once
// Fusion, firing and transfer on the section server: the same checks, costs
// and grants the client applies to its copy, on the state of the section the
// player entered last.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/GameServer.h"

namespace server {

//  Merge    userID, ID, aucid, bucid -> 200, "ucid" (the new monster's record)
//           and "game"; 801 unknown user, a UCID not owned, the same monster
//           twice, a leader, or a recipe id that is not what the search finds
//           for the pair; 821 too few soul stones; 865 no state
//  Fire     userID, ucid (";" list) -> 200; 801 unknown user, an empty list,
//           a UCID not owned, twice, a leader or a squad member; 865 no state
//  Transfer userID, aID (source), bID (target) -> 200; 801 unknown user, a UCID
//           not owned, the same monster twice or a leader; 811 too few
//           diamonds outside the free period; 865 no state
void RegisterFusionHandlers(GameServer& server);

// The next UCID for a monster the server creates: one above the highest the
// state's "role" list holds.
int64_t NextUcid(const Json& state);

}  // namespace server
