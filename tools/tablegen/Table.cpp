/*
 * Keeps a row's cells in a plain vector searched from the front, so column order survives, and
 * turns cell text into lists and whole numbers.
 */
#include "tools/tablegen/Table.h"

namespace tablegen {

Row& Row::Set(const std::string& col, const std::string& value) {
  for (auto& c : cols) {
    if (c.first == col) {
      c.second = value;
      return *this;
    }
  }
  cols.emplace_back(col, value);
  return *this;
}

// The pointer aims into cols, so a later Set that adds a column can leave it dangling.
const std::string* Row::Get(const std::string& col) const {
  for (const auto& c : cols)
    if (c.first == col) return &c.second;
  return nullptr;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(sep, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool ParseInt(const std::string& s, int64_t& out) {
  size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  size_t digits = s.size() - i;
  // No digits is tested first, so s[i] is not read for "" or "-". Eighteen digits stay below
  // 10^18, so v cannot overflow.
  if (digits == 0 || digits > 18 || (s[i] == '0' && digits > 1)) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = s[0] == '-' ? -v : v;
  return true;
}

std::vector<int64_t> KeyRange(int64_t lo, int64_t hi) {
  std::vector<int64_t> k;
  for (int64_t i = lo; i <= hi; ++i) k.push_back(i);
  return k;
}

}  // namespace tablegen
