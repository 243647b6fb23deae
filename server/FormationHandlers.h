#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "server/GameServer.h"
#include "server/SectionHandlers.h"

namespace server {

// The section each user entered last: "Formation" names no section, so its
// squads go into the state of the section the player is in.
class EnteredSections {
 public:
  void Set(int64_t uid, int64_t section) { entered_[uid] = section; }
  std::optional<int64_t> Of(int64_t uid) const {
    auto it = entered_.find(uid);
    return it == entered_.end() ? std::nullopt : std::optional<int64_t>(it->second);
  }

 private:
  std::map<int64_t, int64_t> entered_;
};

// The squads:
//  Formation  userID, default, s1, s2, s3 -> 200 and the three squads and the
//             active key stored in the state's "sudoku", so the next
//             EnterSection hands them back; 801 unknown user, a default other
//             than s1/s2/s3, or a squad that is not a ";" list of at most 20
//             distinct UCIDs the player owns; 865 no state in the entered section
// Wraps the EnterSection handler registered before it to learn the section.
std::shared_ptr<EnteredSections> RegisterFormationHandlers(GameServer& server, std::shared_ptr<SectionStates> sections);

}  // namespace server
