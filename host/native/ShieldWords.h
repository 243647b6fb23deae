#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log;

// The list of words a nickname may not contain. Matching is by substring,
// with ASCII letters compared without case ("Admin01" holds "admin"); other
// characters (Chinese) compare byte for byte.
class ShieldWords {
 public:
  ShieldWords() = default;
  explicit ShieldWords(std::vector<std::string> words);

  // One word per line, UTF-8; blank lines and lines starting with '#' are
  // skipped; surrounding blanks are trimmed. An unreadable file gives an
  // empty list and one log line.
  static ShieldWords LoadFile(const std::string& path, Log& log);

  // True when the nickname is not allowed.
  bool IsShieldName(std::string_view nickname) const;
  size_t Count() const { return words_.size(); }

 private:
  std::vector<std::string> words_;  // lower-cased
};

}  // namespace host
