#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenFeatureTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckFeatureTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
