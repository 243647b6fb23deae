#pragma once
// Every generator module fills its own group of tables; every checker appends
// one line per violated rule. main runs all generators, then all checkers, and
// writes nothing if any checker complained.
#include <string>
#include <vector>

#include "tools/tablegen/Table.h"

namespace tablegen {

using Violations = std::vector<std::string>;

// Monsters, skills, buffs; stages and chapters; growth; items and bag; summons.
void GenMonsterTables(TableSet& t, Rng& rng);
void GenStageTables(TableSet& t, Rng& rng);
void GenGrowthTables(TableSet& t, Rng& rng);
void GenItemTables(TableSet& t, Rng& rng);
void GenSummonTables(TableSet& t, Rng& rng);
// Shops and recharge; PvP rewards; activities, achievements and sign-in; tower;
// feature unlocks and audio; message texts; guide; version.
void GenShopTables(TableSet& t, Rng& rng);
void GenPvpTables(TableSet& t, Rng& rng);
void GenActivityTables(TableSet& t, Rng& rng);
void GenTowerTables(TableSet& t, Rng& rng);
void GenFeatureTables(TableSet& t, Rng& rng);
void GenMessageTable(TableSet& t, Rng& rng);
void GenGuideTables(TableSet& t, Rng& rng);
void GenVersionTable(TableSet& t, Rng& rng);

void CheckMonsterTables(const TableSet& t, Violations& v);
void CheckStageTables(const TableSet& t, Violations& v);
void CheckGrowthTables(const TableSet& t, Violations& v);
void CheckItemTables(const TableSet& t, Violations& v);
void CheckSummonTables(const TableSet& t, Violations& v);
void CheckShopTables(const TableSet& t, Violations& v);
void CheckPvpTables(const TableSet& t, Violations& v);
void CheckActivityTables(const TableSet& t, Violations& v);
void CheckTowerTables(const TableSet& t, Violations& v);
void CheckFeatureTables(const TableSet& t, Violations& v);
void CheckMessageTable(const TableSet& t, Violations& v);
void CheckGuideTables(const TableSet& t, Violations& v);
void CheckVersionTable(const TableSet& t, Violations& v);

// Runs every checker above plus the generic ones (keys unique, key column present
// in each row and equal to the key, all 51 tables present).
Violations CheckAll(const TableSet& t);

}  // namespace tablegen
