#pragma once
// Runs every generator module, each with its own fixed seed, into a fresh set.
#include "tools/tablegen/Table.h"

namespace tablegen {

TableSet GenerateAll();

}  // namespace tablegen
