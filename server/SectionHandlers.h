#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/GameServer.h"

namespace server {

// The player states of a section server: one per user and section, kept in
// memory for the life of the server. Used only under the server's lock (by
// handlers, or by tests through GameServer::WithState).
class SectionStates {
 public:
  // The state of the user's role in that section; null when there is none.
  Json* Find(int64_t uid, int64_t section);
  void Put(int64_t uid, int64_t section, Json state);
  bool Has(int64_t uid, int64_t section) const { return states_.count({uid, section}) != 0; }
  size_t Count() const { return states_.size(); }

 private:
  std::map<std::pair<int64_t, int64_t>, Json> states_;
};

// Section ids and role nicknames as the section server accepts them.
std::optional<int64_t> ParseSectionId(const std::string& text);
// 1 to 12 characters, no control character and none of the separators the
// client's records and lists use (; , | ^ : = ' "), and not "delete" in any case.
bool ValidRoleName(const std::string& name);
// A protagonist form: a monster id 12001 to 12999.
bool ValidLeaderId(const std::string& roleId);

// The section side of the server, replacing the account handlers' minimal ones:
//  SectionRegister name, userID, sectionID, roleID -> 200 (the role's starting state is
//                  the EnterSection reply file filled from the request), 801 bad input
//                  or unknown user, 800 a role already exists in that section,
//                  804 nickname taken
//  EnterSection    userID, sectionID, session -> 200 and the saved state of that
//                  section, 809 unknown user or section, 802 session not current,
//                  865 no role in that section yet
// Returns the states the handlers share, for tests and later handlers.
std::shared_ptr<SectionStates> RegisterSectionHandlers(GameServer& server);

}  // namespace server
