#pragma once
#include "server/GameServer.h"

namespace server {

// The account side of the server:
//  addUser        username, password (6-14 bytes each) -> 200, 801 invalid, 841 name taken
//  Login          username, password, clientV -> 200 with uid, notice, section, session;
//                 807 no such user, 806 wrong password, 860 other client version,
//                 840 channel logins (no channel to verify them here)
//  SectionRegister name, userID, sectionID, roleID -> 200 and a fresh state, 804 nickname taken,
//                 801 bad input, 800 role already exists
//  EnterSection   userID, sectionID, session -> 200 and the user's state, 802 session not
//                 current, 809 unknown user, 865 no role yet
void RegisterAccountHandlers(GameServer& server, const ServerOptions& options);

}  // namespace server
