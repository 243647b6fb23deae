#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "server/GameServer.h"
#include "server/rules/Sections.h"

namespace server {

// The squads:
//  Formation  userID, default, s1, s2, s3 -> 200 and the three squads and the
//             active key stored in the state's "sudoku", so the next
//             EnterSection hands them back; 801 unknown user, a default other
//             than s1/s2/s3, or a squad that is not a ";" list of at most 20
//             distinct UCIDs the player owns; 865 no state in the entered section
void RegisterFormationHandlers(GameServer& server);

}  // namespace server
