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

const std::string* Row::Get(const std::string& col) const {
  for (const auto& c : cols)
    if (c.first == col) return &c.second;
  return nullptr;
}

}  // namespace tablegen
