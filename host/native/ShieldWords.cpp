/*
 * Checks nicknames against a list of forbidden words. LoadFile reads the list and passes it
 * through the constructor, which trims and lower-cases each word, so IsShieldName only has to
 * lower-case the nickname and search it.
 */
#include "host/native/ShieldWords.h"

#include <fstream>

#include "host/Log.h"

namespace host {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
std::string_view Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}
}  // namespace

ShieldWords::ShieldWords(std::vector<std::string> words) {
  for (auto& w : words) {
    auto t = Trim(w);
    // Empty words must stay out: an empty string is found in every name, so each nickname would be
    // refused.
    if (!t.empty()) words_.push_back(Lower(t));
  }
}

ShieldWords ShieldWords::LoadFile(const std::string& path, Log& log) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log.Warning("ShieldWords: word list " + path + " cannot be read; no nickname is refused by word");
    return {};
  }
  std::vector<std::string> words;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Left in place, the mark would become part of the first word or hide a leading '#'.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // byte-order mark
    first = false;
    auto t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    words.emplace_back(t);
  }
  return ShieldWords(std::move(words));
}

bool ShieldWords::IsShieldName(std::string_view nickname) const {
  std::string name = Lower(nickname);
  for (const auto& w : words_)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace host
