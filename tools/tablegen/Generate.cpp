#include "tools/tablegen/Generate.h"

#include "tools/tablegen/Generators.h"

namespace tablegen {

TableSet GenerateAll() {
  TableSet t;
  // One source per module: changing one module's draws leaves the others' data alone.
  // Order matters only in that later modules may read earlier ones' rows.
  struct Step {
    void (*gen)(TableSet&, Rng&);
    uint64_t seed;
  };
  const Step steps[] = {
      {GenMonsterTables, 0x4D4F4E5354455231ULL}, {GenSummonTables, 0x53554D4D4F4E3031ULL},
      {GenItemTables, 0x4954454D53303031ULL},  {GenStageTables, 0x5354414745533031ULL},
      {GenGrowthTables, 0x47524F5754483031ULL},  {GenShopTables, 0x53484F5053303031ULL},
      {GenPvpTables, 0x5056505441423031ULL},     {GenActivityTables, 0x4143544956303031ULL},
      {GenTowerTables, 0x544F574552303031ULL},   {GenFeatureTables, 0x4645415455523031ULL},
      {GenMessageTable, 0x4D53475354523031ULL},  {GenGuideTables, 0x4755494445303031ULL},
      {GenVersionTable, 0x56455253494F4E31ULL},
  };
  for (const Step& s : steps) {
    Rng rng(s.seed);
    s.gen(t, rng);
  }
  return t;
}

}  // namespace tablegen
