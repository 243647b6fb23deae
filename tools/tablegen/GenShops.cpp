#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenShopTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckShopTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
