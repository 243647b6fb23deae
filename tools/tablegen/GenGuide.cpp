#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenGuideTables(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckGuideTables(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
