#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenTowerTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckTowerTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
