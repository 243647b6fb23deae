#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace server {

// Section ids and role nicknames as the section server accepts them.
std::optional<int64_t> ParseSectionId(const std::string& text);
// 1 to 12 characters, no control character and none of the separators the
// client's records and lists use (; , | ^ : = ' "), and not "delete" in any case.
bool ValidRoleName(const std::string& name);
// A protagonist form: a monster id 12001 to 12999.
bool ValidLeaderId(const std::string& roleId);

}  // namespace server
