#pragma once
// The fixed list of the 51 configuration tables: name, key column, whether the
// client loads it, and which keys it may hold.
#include <cstdint>
#include <string>
#include <vector>

namespace tablegen {

struct TableSpec {
  std::string name;
  std::string keyColumn;
  bool loaded = true;
  int64_t lowKey = 0;    // lowest key
  int64_t highKey = -1;  // highest key; -1 when open
  int64_t rows = -1;     // exact row count; -1 when only the bounds are fixed
  bool contiguous = false;         // every key from lowKey to highKey
  std::vector<int64_t> exactKeys;  // when not empty: exactly these keys
  bool ascending = true;           // rows written in ascending key order
};

const std::vector<TableSpec>& TableCatalog();
const TableSpec* FindSpec(const std::string& name);

// Violations of the "all tables present" rule start with this text, so that a
// run over an unfinished set can tell them apart.
inline const char* kMissingTablePrefix = "missing table ";

}  // namespace tablegen
