#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenActivityTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckActivityTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
