#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/GameServer.h"
#include "server/PlayerStates.h"
#include "server/rules/Sections.h"

namespace server {

// The section side of the server, replacing the account handlers' minimal ones:
//  SectionRegister name, userID, sectionID, roleID -> 200 (the role's starting state is
//                  the prepared player, or else the EnterSection reply file, filled
//                  from the request), 801 unknown user or section or a leader id
//                  outside 12001-12999, 10025 a nickname ValidRoleName refuses,
//                  841 a role already exists in that section, 804 nickname taken
//  EnterSection    userID, sectionID, session -> 200 and the saved state of that
//                  section (its idle point counted up to now), 809 unknown user or
//                  section, 802 session not current, 865 no role in that section yet;
//                  the section becomes the one every later request acts on
//  SetLP           userID (+ the guide marker, applied to every request by
//                  ServerState::FinishRequest) -> 200, 801 unknown user, 865 no
//                  section entered
void RegisterSectionHandlers(GameServer& server);

}  // namespace server
