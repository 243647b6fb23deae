/*
 * Checks section ids, nicknames and leader ids as plain text, refusing bad input instead of
 * repairing it.
 */
#include "server/rules/Sections.h"

#include <cctype>

namespace server {

namespace {

constexpr size_t kMaxRoleNameChars = 12;

}  // namespace

std::optional<int64_t> ParseSectionId(const std::string& text) {
  // Nine digits at most keep the value far from overflow; leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1) return std::nullopt;
  return v;
}

bool ValidRoleName(const std::string& name) {
  size_t chars = 0;
  std::string lower;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == ';' || c == ',' || c == '|' || c == '^' || c == ':' || c == '=' || c == '\'' ||
        c == '"')
      return false;
    // UTF-8 continuation bytes are not counted, so a three-byte character counts once.
    if ((c & 0xC0) != 0x80) ++chars;
    lower.push_back(static_cast<char>(std::tolower(c)));
  }
  if (chars == 0 || chars > kMaxRoleNameChars) return false;
  if (lower.find_first_not_of(' ') == std::string::npos) return false;
  // The word is refused anywhere in the name, "Undeleted" included.
  return lower.find("delete") == std::string::npos;
}

bool ValidLeaderId(const std::string& roleId) {
  if (roleId.size() != 5) return false;
  for (char c : roleId)
    if (c < '0' || c > '9') return false;
  // Five checked digits mean stoi can neither fail nor overflow.
  const int v = std::stoi(roleId);
  return v >= 12001 && v <= 12999;
}

}  // namespace server
