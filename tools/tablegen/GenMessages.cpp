#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenMessageTable(TableSet& t, Rng& rng) {
  (void)t;
  (void)rng;
}

void CheckMessageTable(const TableSet& t, Violations& v) {
  (void)t;
  (void)v;
}

}  // namespace tablegen
