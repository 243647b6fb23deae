// Generic checks over the whole set, then every module's own checker.
#include <set>

#include "tools/tablegen/Catalog.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {

namespace {

// Appends each violation and carries on, so one run reports as much as it can. Rows are checked
// one by one first; the rules on the whole key set come after and need every key to be readable.
void CheckTable(const TableSpec& spec, const Table& tab, Violations& v) {
  const std::string& n = spec.name;
  if (tab.name != n) v.push_back(n + ": table names itself " + tab.name);
  if (tab.keyColumn != spec.keyColumn)
    v.push_back(n + ": key column is " + tab.keyColumn + ", expected " + spec.keyColumn);
  if (tab.loaded != spec.loaded) v.push_back(n + ": loaded flag should be " + (spec.loaded ? "true" : "false"));
  std::set<int64_t> seen;
  std::vector<int64_t> keys;
  bool numeric = true;
  for (size_t i = 0; i < tab.rows.size(); ++i) {
    const Row& r = tab.rows[i];
    std::string where = n + " row " + std::to_string(i + 1);
    std::set<std::string> cols;
    for (const auto& c : r.cols)
      if (!cols.insert(c.first).second) v.push_back(where + ": column " + c.first + " twice");
    const std::string* key = r.Get(spec.keyColumn);
    int64_t k = 0;
    if (!key) {
      v.push_back(where + ": no key column " + spec.keyColumn);
      numeric = false;
      continue;
    }
    if (!ParseInt(*key, k)) {
      v.push_back(where + ": key \"" + *key + "\" is not a plain decimal number");
      numeric = false;
      continue;
    }
    if (!seen.insert(k).second) v.push_back(n + ": duplicate key " + *key);
    // A negative highKey means no upper limit, so only the lower bound is tested then.
    if (k < spec.lowKey || (spec.highKey >= 0 && k > spec.highKey))
      v.push_back(n + ": key " + *key + " outside " + std::to_string(spec.lowKey) + ".." +
                  (spec.highKey >= 0 ? std::to_string(spec.highKey) : std::string("")));
    keys.push_back(k);
  }
  // One missing or unreadable key would make the count, order and gap checks below report the same
  // fault again.
  if (!numeric) return;
  if (spec.rows >= 0 && static_cast<int64_t>(tab.rows.size()) != spec.rows)
    v.push_back(n + ": " + std::to_string(tab.rows.size()) + " rows, expected " + std::to_string(spec.rows));
  // The first row holds the lowest key only when rows are ascending, so a table in free order
  // skips this. The empty test must come first, because front needs an element.
  if (!keys.empty() && keys.front() != spec.lowKey && spec.ascending)
    v.push_back(n + ": lowest key is " + std::to_string(keys.front()) + ", expected " + std::to_string(spec.lowKey));
  if (!keys.empty() && spec.highKey >= 0 && spec.ascending && keys.back() != spec.highKey)
    v.push_back(n + ": highest key is " + std::to_string(keys.back()) + ", expected " + std::to_string(spec.highKey));
  if (spec.ascending) {
    for (size_t i = 1; i < keys.size(); ++i) {
      // Equal neighbours count as out of order too: keys 1, 2, 2 give this violation besides the
      // duplicate one. Only the first break is reported.
      if (keys[i] <= keys[i - 1]) {
        v.push_back(n + ": rows not in ascending key order at key " + std::to_string(keys[i]));
        break;
      }
    }
  }
  if (!spec.exactKeys.empty()) {
    std::vector<int64_t> sorted(seen.begin(), seen.end());
    if (sorted != spec.exactKeys) v.push_back(n + ": keys differ from the fixed key list");
  }
  if (spec.contiguous) {
    // Stops at the first gap: with 5 and 9 absent from 1..34 only key 5 is named, while the row
    // count above shows that two are missing.
    for (int64_t k = spec.lowKey; k <= spec.highKey; ++k) {
      if (!seen.count(k)) {
        v.push_back(n + ": key " + std::to_string(k) + " missing");
        break;
      }
    }
  }
}

}  // namespace

// Compares the set with the catalog in both directions, then lets each module's checker append to
// the same list. Those checkers run even when tables are missing or malformed, so they can't rely
// on the generic checks having passed.
Violations CheckAll(const TableSet& t) {
  Violations v;
  for (const TableSpec& spec : TableCatalog()) {
    auto it = t.find(spec.name);
    if (it == t.end()) {
      v.push_back(std::string(kMissingTablePrefix) + spec.name);
      continue;
    }
    CheckTable(spec, it->second, v);
  }
  for (const auto& [name, tab] : t)
    if (!FindSpec(name)) v.push_back(name + ": not one of the 51 tables");
  CheckMonsterTables(t, v);
  CheckStageTables(t, v);
  CheckGrowthTables(t, v);
  CheckItemTables(t, v);
  CheckSummonTables(t, v);
  CheckShopTables(t, v);
  CheckPvpTables(t, v);
  CheckActivityTables(t, v);
  CheckTowerTables(t, v);
  CheckFeatureTables(t, v);
  CheckMessageTable(t, v);
  CheckGuideTables(t, v);
  CheckVersionTable(t, v);
  return v;
}

}  // namespace tablegen
