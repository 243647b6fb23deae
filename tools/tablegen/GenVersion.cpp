#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenVersionTable(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckVersionTable(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
