#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenPvpTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckPvpTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
