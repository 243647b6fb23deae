#pragma once
// Helpers of the monster, stage, growth, item and summon modules: building rows
// in column order, ";" lists, keyed lookups, and a checker context that names
// the table and row of every violation.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tools/tablegen/Generators.h"
#include "tools/tablegen/Table.h"

namespace tablegen::gen {

using Cols = std::initializer_list<std::pair<std::string, std::string>>;

inline Table& NewTable(TableSet& t, const std::string& name, const std::string& key, bool loaded) {
  Table& tab = t[name];
  tab = Table{};
  tab.name = name;
  tab.keyColumn = key;
  tab.loaded = loaded;
  return tab;
}

inline Row& Add(Table& tab, Cols cols) {
  Row r;
  for (const auto& c : cols) r.Set(c.first, c.second);
  tab.rows.push_back(std::move(r));
  return tab.rows.back();
}

inline std::string N(int64_t v) { return std::to_string(v); }

template <class T>
std::string Join(const std::vector<T>& v, char sep = ';') {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += sep;
    if constexpr (std::is_arithmetic_v<T>) {
      s += std::to_string(v[i]);
    } else {
      s += v[i];
    }
  }
  return s;
}


inline std::string Pad3(int64_t n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s = "0" + s;
  return s;
}

template <class T>
const T& Pick(Rng& rng, const std::vector<T>& v) {
  return v[static_cast<size_t>(rng.Range(0, static_cast<int64_t>(v.size()) - 1))];
}

template <class T>
void Shuffle(Rng& rng, std::vector<T>& v) {
  for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(rng.Range(0, static_cast<int64_t>(i) - 1))]);
}

// Checker context: looks rows up by key, records violations with their place.
class Check {
 public:
  Check(const TableSet& t, Violations& v) : t_(t), v_(v) {}

  // The table, or nothing (a missing table is reported by the generic checks).
  const Table* Tab(const std::string& name) const {
    auto it = t_.find(name);
    return it == t_.end() ? nullptr : &it->second;
  }

  const Row* Find(const std::string& table, const std::string& key) {
    auto& idx = Index(table);
    auto it = idx.find(key);
    return it == idx.end() ? nullptr : it->second;
  }
  const Row* Find(const std::string& table, int64_t key) { return Find(table, N(key)); }
  bool Has(const std::string& table, const std::string& key) { return Find(table, key) != nullptr; }
  // A table that is absent counts as holding every key, so that a partial set
  // reports the missing table once instead of every reference into it.
  bool HasOrAbsent(const std::string& table, const std::string& key) {
    return !Tab(table) || Find(table, key) != nullptr;
  }

  void Fail(const std::string& where, const std::string& what) { v_.push_back(where + ": " + what); }

  static std::string Where(const Table& tab, const Row& r) {
    const std::string* k = r.Get(tab.keyColumn);
    return tab.name + " " + (k ? *k : std::string("?"));
  }

  std::string Get(const Row& r, const std::string& col) const {
    const std::string* v = r.Get(col);
    return v ? *v : std::string();
  }

  bool Is(const Table& tab, const Row& r, const std::string& col, const std::string& want) {
    const std::string* v = r.Get(col);
    if (!v) {
      Fail(Where(tab, r), "column " + col + " missing");
      return false;
    }
    if (*v != want) {
      Fail(Where(tab, r), col + " is \"" + *v + "\", expected \"" + want + "\"");
      return false;
    }
    return true;
  }

  bool Int(const Table& tab, const Row& r, const std::string& col, int64_t lo, int64_t hi, int64_t* out = nullptr) {
    const std::string* v = r.Get(col);
    int64_t n = 0;
    if (!v || !ParseInt(*v, n)) {
      Fail(Where(tab, r), col + " \"" + (v ? *v : std::string()) + "\" is not a whole number");
      return false;
    }
    if (n < lo || n > hi) {
      Fail(Where(tab, r), col + " " + *v + " outside " + N(lo) + ".." + N(hi));
      return false;
    }
    if (out) *out = n;
    return true;
  }

  bool Text(const Table& tab, const Row& r, const std::string& col) {
    const std::string* v = r.Get(col);
    if (!v || v->empty()) {
      Fail(Where(tab, r), col + " empty or missing");
      return false;
    }
    return true;
  }

  // Every column of the list present, and no other.
  void Columns(const Table& tab, const Row& r, const std::vector<std::string>& cols,
               const std::set<std::string>& optional = {}) {
    for (const auto& c : cols)
      if (!r.Get(c)) Fail(Where(tab, r), "column " + c + " missing");
    for (const auto& c : r.cols) {
      bool known = optional.count(c.first) > 0;
      for (const auto& k : cols) known = known || k == c.first;
      if (!known) Fail(Where(tab, r), "unexpected column " + c.first);
    }
  }

  // A ";" list of whole numbers; false (with a violation) when any is not.
  bool Nums(const Table& tab, const Row& r, const std::string& col, std::vector<int64_t>& out) {
    out.clear();
    const std::string* v = r.Get(col);
    if (!v) {
      Fail(Where(tab, r), "column " + col + " missing");
      return false;
    }
    for (const auto& f : Split(*v)) {
      int64_t n = 0;
      if (!ParseInt(f, n)) {
        Fail(Where(tab, r), col + " entry \"" + f + "\" is not a whole number");
        return false;
      }
      out.push_back(n);
    }
    return true;
  }

  // An item (below 10000, in the item table) or a monster (above 10000).
  void ItemOrMonster(const std::string& where, int64_t id) {
    if (id <= 0 || id == 10000) {
      Fail(where, "bad id " + N(id));
    } else if (id < 10000) {
      if (!HasOrAbsent("Excel_GameProp", N(id))) Fail(where, "item " + N(id) + " not in Excel_GameProp");
    } else if (!HasOrAbsent("Excel_role", N(id))) {
      Fail(where, "monster " + N(id) + " not in Excel_role");
    }
  }
  void Item(const std::string& where, int64_t id) {
    if (id <= 0 || id >= 10000 || !HasOrAbsent("Excel_GameProp", N(id))) Fail(where, "item " + N(id) + " not in Excel_GameProp");
  }
  void Monster(const std::string& where, int64_t id) {
    if (id <= 10000 || !HasOrAbsent("Excel_role", N(id))) Fail(where, "monster " + N(id) + " not in Excel_role");
  }

  // Two parallel lists of the same length; counts above 0.
  bool Pair(const Table& tab, const Row& r, const std::string& idCol, const std::string& numCol,
            std::vector<int64_t>& ids, std::vector<int64_t>& nums) {
    if (!Nums(tab, r, idCol, ids) || !Nums(tab, r, numCol, nums)) return false;
    if (ids.size() != nums.size()) {
      Fail(Where(tab, r), idCol + " and " + numCol + " differ in length");
      return false;
    }
    for (int64_t n : nums)
      if (n <= 0) Fail(Where(tab, r), numCol + " holds " + N(n));
    return true;
  }

 private:
  std::map<std::string, const Row*>& Index(const std::string& table) {
    auto it = idx_.find(table);
    if (it != idx_.end()) return it->second;
    auto& m = idx_[table];
    if (const Table* tab = Tab(table))
      for (const Row& r : tab->rows)
        if (const std::string* k = r.Get(tab->keyColumn)) m.emplace(*k, &r);
    return m;
  }

  const TableSet& t_;
  Violations& v_;
  std::map<std::string, std::map<std::string, const Row*>> idx_;
};

}  // namespace tablegen::gen

namespace tablegen::gen {

// Scroll items: three blocks of summon scrolls, the quality scrolls, the
// single-monster scrolls and the special scrolls.
inline std::vector<int> ScrollIds() {
  std::vector<int> ids;
  for (int i = 3001; i <= 3021; ++i) ids.push_back(i);
  for (int i = 3041; i <= 3050; ++i) ids.push_back(i);
  for (int i = 3061; i <= 3086; ++i) ids.push_back(i);
  for (int i = 3101; i <= 3107; ++i) ids.push_back(i);
  return ids;
}

// Difficulties per chapter: one for the first five, two for 6 to 13, three from 14.
inline int DiffNumOf(int chapter) { return chapter <= 5 ? 1 : chapter <= 13 ? 2 : 3; }

// Collectible species (10xxx) of the monster table with their quality and category.
struct Species {
  int64_t id;
  int quality, category;
  std::string name;
};
inline std::vector<Species> SpeciesOf(const TableSet& t) {
  std::vector<Species> out;
  auto it = t.find("Excel_role");
  if (it == t.end()) return out;
  for (const Row& r : it->second.rows) {
    int64_t id = 0, q = 0, c = 0;
    const std::string* name = r.Get("MonsterName");
    if (!ParseInt(r.Get("MonsterId") ? *r.Get("MonsterId") : "", id) || id > 10999) continue;
    ParseInt(r.Get("Quality") ? *r.Get("Quality") : "", q);
    ParseInt(r.Get("Category") ? *r.Get("Category") : "", c);
    out.push_back({id, static_cast<int>(q), static_cast<int>(c), name ? *name : ""});
  }
  return out;
}

inline bool HasRow(const TableSet& t, const std::string& table, const std::string& key) {
  auto it = t.find(table);
  if (it == t.end()) return false;
  for (const Row& r : it->second.rows)
    if (const std::string* k = r.Get(it->second.keyColumn); k && *k == key) return true;
  return false;
}

}  // namespace tablegen::gen
