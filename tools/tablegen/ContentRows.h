#pragma once
// Small helpers shared by the content modules (shops, PvP, activities, tower,
// features, messages, guide, version): building rows in column order, reading
// ";" lists, and the reference checks every checker of these modules uses.
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/tablegen/Generators.h"
#include "tools/tablegen/Table.h"

namespace tablegen::content {

using Col = std::pair<std::string, std::string>;

// Starts (or restarts) a table with its name, key column and loaded flag.
inline Table& NewTable(TableSet& t, const std::string& name, const std::string& key, bool loaded) {
  Table& tab = t[name];
  tab.name = name;
  tab.keyColumn = key;
  tab.loaded = loaded;
  tab.rows.clear();
  return tab;
}

inline Row& AddRow(Table& tab, std::initializer_list<Col> cols) {
  Row r;
  r.cols.assign(cols.begin(), cols.end());
  tab.rows.push_back(std::move(r));
  return tab.rows.back();
}

inline std::string N(int64_t v) { return std::to_string(v); }

// Joins whole numbers with ";".
inline std::string JoinNums(const std::vector<int64_t>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ';';
    s += std::to_string(v[i]);
  }
  return s;
}

inline const std::string* Cell(const Row& r, const std::string& col) {
  for (const auto& c : r.cols)
    if (c.first == col) return &c.second;
  return nullptr;
}

inline std::string CellOr(const Row& r, const std::string& col) {
  const std::string* v = Cell(r, col);
  return v ? *v : std::string();
}


inline const Table* FindTable(const TableSet& t, const std::string& name) {
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

inline const Row* FindRow(const Table& tab, const std::string& key) {
  for (const auto& r : tab.rows) {
    const std::string* k = Cell(r, tab.keyColumn);
    if (k && *k == key) return &r;
  }
  return nullptr;
}

inline bool HasKey(const TableSet& t, const std::string& table, const std::string& key) {
  const Table* tab = FindTable(t, table);
  return tab && FindRow(*tab, key);
}

// Collects violations with the table and row they belong to.
class Checker {
 public:
  Checker(const TableSet& t, Violations& v) : t_(t), v_(v) {}

  const TableSet& set() const { return t_; }

  void Fail(const std::string& where, const std::string& what) { v_.push_back(where + ": " + what); }

  // The table must exist with this key column, loaded flag and exact key list.
  const Table* Expect(const std::string& name, const std::string& key, bool loaded) {
    const Table* tab = FindTable(t_, name);
    if (!tab) {
      Fail(name, "table missing");
      return nullptr;
    }
    if (tab->keyColumn != key) Fail(name, "key column is " + tab->keyColumn + ", expected " + key);
    if (tab->loaded != loaded) Fail(name, "loaded flag wrong");
    return tab;
  }

  void ExpectKeys(const Table& tab, const std::vector<int64_t>& keys) {
    std::vector<int64_t> got;
    for (const auto& r : tab.rows) {
      int64_t k = 0;
      if (!ParseInt(CellOr(r, tab.keyColumn), k)) {
        Fail(tab.name, "row key not a number: \"" + CellOr(r, tab.keyColumn) + "\"");
        return;
      }
      got.push_back(k);
    }
    if (got != keys) Fail(tab.name, "keys differ from the expected " + N(static_cast<int64_t>(keys.size())) + " keys");
  }

  // Column must hold exactly this value.
  void Is(const Table& tab, const Row& r, const std::string& col, const std::string& want) {
    const std::string* v = Cell(r, col);
    if (!v) {
      Fail(Where(tab, r), "column " + col + " missing");
    } else if (*v != want) {
      Fail(Where(tab, r), col + " is \"" + *v + "\", expected \"" + want + "\"");
    }
  }

  // Column must be a whole number within [lo, hi]; gives the number.
  bool Int(const Table& tab, const Row& r, const std::string& col, int64_t lo, int64_t hi, int64_t* out = nullptr) {
    const std::string* v = Cell(r, col);
    int64_t n = 0;
    if (!v || !ParseInt(*v, n)) {
      Fail(Where(tab, r), col + " is not a whole number");
      return false;
    }
    if (n < lo || n > hi) {
      Fail(Where(tab, r), col + " " + *v + " outside " + N(lo) + ".." + N(hi));
      return false;
    }
    if (out) *out = n;
    return true;
  }

  // Column must be a non-empty text.
  void Text(const Table& tab, const Row& r, const std::string& col) {
    const std::string* v = Cell(r, col);
    if (!v || v->empty()) Fail(Where(tab, r), col + " empty or missing");
  }

  // An id of a reward or cost: an item of the item table below 10000, a
  // monster of the monster table above it.
  void Ref(const std::string& where, const std::string& id) {
    int64_t n = 0;
    if (!ParseInt(id, n) || n <= 0 || n == 10000) {
      Fail(where, "bad id \"" + id + "\"");
    } else if (n < 10000) {
      if (!HasKey(t_, "Excel_GameProp", id)) Fail(where, "item " + id + " not in Excel_GameProp");
    } else if (!HasKey(t_, "Excel_role", id)) {
      Fail(where, "monster " + id + " not in Excel_role");
    }
  }

  void Monster(const std::string& where, const std::string& id) {
    if (!HasKey(t_, "Excel_role", id)) Fail(where, "monster " + id + " not in Excel_role");
  }

  // A stage code that names a stage of the idle-stage table.
  void Stage(const std::string& where, const std::string& code) {
    const Table* battle = FindTable(t_, "Excel_battle");
    if (battle)
      for (const auto& r : battle->rows)
        if (CellOr(r, "ChapterName") == code) return;
    Fail(where, "stage " + code + " not in Excel_battle");
  }

  // Two parallel lists: same length, ids valid, counts positive (or weights).
  void Pair(const Table& tab, const Row& r, const std::string& idCol, const std::string& numCol,
            size_t minLen, size_t maxLen) {
    const std::string where = Where(tab, r);
    auto ids = Split(CellOr(r, idCol));
    auto nums = Split(CellOr(r, numCol));
    if (ids.size() != nums.size())
      Fail(where, idCol + " and " + numCol + " differ in length");
    if (ids.size() < minLen || ids.size() > maxLen)
      Fail(where, idCol + " holds " + N(static_cast<int64_t>(ids.size())) + " entries");
    for (const auto& id : ids) Ref(where, id);
    for (const auto& n : nums) {
      int64_t v = 0;
      if (!ParseInt(n, v) || v <= 0) Fail(where, numCol + " entry \"" + n + "\" not a positive number");
    }
  }

  static std::string Where(const Table& tab, const Row& r) { return tab.name + " " + CellOr(r, tab.keyColumn); }

 private:
  const TableSet& t_;
  Violations& v_;
};

// Panel objects that exist: every screen's name followed by "Panel" (the
// guide overlay's own panel never carries sounds).
inline const std::set<std::string>& PanelNames() {
  static const std::set<std::string> names = {
      "LoginPanel", "RegisterPanel", "SelServerPanel", "RegNickNamePanel", "BattlePanel", "MainPanel",
      "PublicPanel", "MonsterPanel", "BattleSquadPanel", "SelMonsterPanel", "NoticePanel", "GameIdlePanel",
      "StrengthenPanel", "WndClassUpPanel", "WndBreakUpPanel", "WndStrengthenPanel", "WndLeaderStrengthenPanel",
      "SelLevelPanel", "WndBestDropPanel", "WndExploreResultPanel", "MonsterDetailsPanel", "SummonPanel",
      "WndDiamondSummonPanel", "WndGoldSummonPanel", "WndSummonListPanel", "WndPackagePanel",
      "WndPackageExpandPanel", "CompoundPanel", "WndComPreviewPanel", "MonsterGalleryPanel", "PvpMainPanel",
      "RankingPvpPanel", "WndWorldRankingPanel", "WndRankingPvpRulePanel", "WndExchangeAwardPanel",
      "MonsterFiredPanel", "TowerMainPanel", "WndTowerEventPanel", "WndMessageBoxPanel", "SelFloorPanel",
      "WndGetRewardPanel", "ActivePanel", "WndTowerPackagePanel", "WndBatchBuyPanel", "WndSignInPanel",
      "MonsterListPanel", "WndMonsterFilterPanel", "MonsterTransferPanel", "WndExpendPanel", "WndGiftBoxPanel",
      "LeaderSkillPanel", "WndCompoundRecipePanel", "ShopPanel", "WndSettingPanel", "AchievementPanel",
      "BuyDiamondsPanel", "LoadingPanel", "ArenaPvpPanel", "WndWinningStreakPanel", "WndBreakChapterPanel",
      "WndTowerExplorePanel", "WndBattleTipsPanel", "WndTowerAudioPanel", "WndMonthCardPanel", "BlackShopPanel",
      "WndBatchUsePanel", "WndFirstChargePanel"};
  return names;
}


inline bool IsPanelName(const std::string& name) { return PanelNames().count(name) > 0; }

}  // namespace tablegen::content
