#pragma once
#include <functional>
#include <string>

#include "server/GameServer.h"

namespace server {

// The account side of the server:
//  addUser        username, password (6-14 bytes each) -> 200, 801 invalid, 841 name taken
//  Login          username, password, clientV -> 200 with uid, notice, section, session;
//                 807 no such user, 806 wrong password, 860 other client version;
//                 with partnerID and sess (a channel login): 200 for a session the
//                 channel verifier accepts (the channel user's account is made on
//                 first login), 840 otherwise; the one verifier is the sandbox
//                 channel's when ServerOptions::sandboxChannel names a partner id
// (the section side, EnterSection and SectionRegister, is server/SectionHandlers)
// The options are read at each request: they must outlive the server.
void RegisterAccountHandlers(GameServer& server, const ServerOptions& options);

// Whether the channel vouches for a channel login (partner id, channel user, session).
using ChannelVerifier =
    std::function<bool(const std::string& partnerId, const std::string& user, const std::string& session)>;

// The sandbox channel of the client's host hands out sessions
// "sandbox-session-<n>"; this accepts those for one partner id. Only for a
// local server paired with that sandbox: it proves nothing about a real channel.
ChannelVerifier SandboxChannelVerifier(std::string partnerId);

// The one Login handler, reading its client version and channel option from
// the options at each request (they must outlive the handler).
Handler MakeLoginHandler(const ServerOptions& options);

}  // namespace server
