// Items: the item master, what using a conversion item yields, and the price
// of each idle-bag expansion.
#include "tools/tablegen/GenUtil.h"

namespace tablegen {

using namespace gen;

namespace {

// Experience of book k (1 to 25), in units of 3240.
constexpr int kBookUnits[25] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 20, 24, 28, 32, 40, 50, 60, 70, 80, 90, 100, 124, 111, 120, 128, 135};

const char* kStoneName[18] = {"灵魂碎片",   "灵魂结晶",   "灵魂宝石",   "魂玉",       "魂晶",       "幽冥石",
                              "血月石",     "星辉石",     "雷纹石",     "霜华石",     "焰心石",     "龙魂石",
                              "魔王石",     "赤色水晶",   "青色水晶",   "紫色水晶",   "金色水晶",   "魔晶"};
const char* kPropName[10] = {"改名卡", "召唤令", "回城符", "幸运符", "双倍经验符", "双倍金币符", "挂机加速符", "魔王徽记",
                             "妖怪图鉴", "魔王契约"};
const char* kBookTier[5] = {"初级", "中级", "高级", "特级", "传说"};
const char* kCategoryName[12] = {"", "传说", "飞行", "龙族", "幽灵", "不死", "恶魔", "精灵", "妖精", "野兽", "主角", "其他"};

struct Item {
  int id;
  std::string name, type;
  int rank, group;
  bool usable;
  std::string tips, lock = "Null", upper = "9999";
};

}  // namespace

// Builds its rows from fixed lists and draws nothing from rng. Scroll and relic names are the
// exception to the fixed lists: they are looked up in tables already present in t, and without
// those tables they fall back to generic names.
void GenItemTables(TableSet& t, Rng& rng) {
  (void)rng;
  Table& prop = NewTable(t, "Excel_GameProp", "ItemId", true);
  Table& use = NewTable(t, "Excel_PropUse", "SourceId", true);
  Table& bag = NewTable(t, "Excel_BagUnlock", "BagLvl", true);

  std::vector<Item> items;
  // Currencies get group 0, are not usable and carry the upper limit "0", which CheckItemTables
  // pins for 100 to 400 and 550.
  auto currency = [&](int id, const char* name, const char* tips) { items.push_back({id, name, "货币", 5, 0, false, tips, "Null", "0"}); };
  currency(100, "经验", "妖怪升级所需的经验，挂机和战斗都能获得。");
  currency(200, "金币", "通用货币，可用于升阶、召唤等。");
  currency(300, "钻石", "珍贵的货币，可在商店购买各种道具。");
  currency(400, "灵魂石", "妖怪合成时消耗的灵魂之力。");
  items.push_back({500, "饭团", "功能道具", 5, 3, true, "香喷喷的饭团，使用后恢复5点体力。", "Null", "9999"});
  currency(550, "体力", "探索魔塔时消耗的体力。");
  const char* boxName[4] = {"青铜魔盒", "白银魔盒", "黄金魔盒", "水晶魔盒"};
  for (int k = 0; k < 4; ++k)
    items.push_back({601 + k, boxName[k], "功能道具", 2 + k, 3, true, "打开后可随机获得强化所需的灵魂石材料。", "Null", "9999"});
  auto special = [&](int id, const char* name, int rank, const char* tips) { items.push_back({id, name, "功能道具", rank, 0, false, tips, "Null", "0"}); };
  special(650, "灵魂加速器", 4, "立即收取魔塔中灵魂沉积的产出。");
  // The limit raisers, named after the limit each one raises.
  special(660, "体力上限", 4, "提升体力的存储上限。");
  special(670, "挂机背包扩容", 4, "提升挂机掉落的存放上限。");
  special(680, "背包格子", 4, "增加挂机背包的格子数量。");
  special(690, "妖怪召唤上限", 4, "提升可同时拥有的妖怪数量。");
  items.push_back({700, "竞技勋章", "货币", 4, 0, false, "竞技场的奖励，可在勋章商店兑换道具。", "Null", "0"});
  items.push_back({801, "魔塔通行证", "功能道具", 4, 0, false, "重置魔塔进度时使用的凭证。", "Null", "0"});
  // Five tiers of five books. Book 7 gives tier (7 - 1) / 5 = 1, the second tier name, position 6
  // % 5 + 1 = 2 and rank 2. The number in the tip uses the same formula as the conversion row
  // below, so both must change together.
  for (int k = 1; k <= 25; ++k) {
    int tier = (k - 1) / 5;
    items.push_back({1000 + k, std::string(kBookTier[tier]) + "经验书·" + N((k - 1) % 5 + 1), "功能道具", tier + 1, 1, true,
                     "使用后获得" + N(3240LL * kBookUnits[k - 1]) + "经验。"});
  }
  // The gold bags reuse the book units with 5000 in place of 3240, so bag 10 with 20 units yields
  // 100000 gold.
  for (int k = 1; k <= 25; ++k) {
    int tier = (k - 1) / 5;
    items.push_back({2000 + k, std::string(kBookTier[tier]) + "金币袋·" + N((k - 1) % 5 + 1), "功能道具", tier + 1, 1, true,
                     "使用后获得" + N(5000LL * kBookUnits[k - 1]) + "金币。"});
  }
  // Scrolls: named after what they summon.
  std::map<int64_t, std::string> monsterName;
  for (const Species& s : SpeciesOf(t)) monsterName[s.id] = s.name;
  // Finds one cell by scanning the table for the row whose key equals the given text. A missing
  // table, row or column yields an empty string, and the callers use that to choose their fallback
  // names.
  auto cell = [&](const std::string& table, const std::string& key, const std::string& col) -> std::string {
    auto it = t.find(table);
    if (it == t.end()) return "";
    for (const Row& r : it->second.rows)
      if (const std::string* k = r.Get(it->second.keyColumn); k && *k == key) return r.Get(col) ? *r.Get(col) : "";
    return "";
  };
  for (int id : ScrollIds()) {
    std::string name, tips;
    int rank = 3;
    // Three blocks of seven scrolls. Id 3010 gives block 9 / 7 = 1 and position 2, so it takes the
    // second tier name, category 2 and rank 3.
    if (id <= 3021) {
      int block = (id - 3001) / 7, pos = (id - 3001) % 7;
      const int cat[7] = {4, 7, 2, 6, 3, 8, 5};  // category of the pool each position draws from
      name = std::string(kBookTier[block]) + kCategoryName[cat[pos]] + "召唤卷轴";
      tips = "使用后可召唤一只妖怪，有较大几率获得" + std::string(kCategoryName[cat[pos]]) + "系妖怪。";
      rank = 2 + block;
    } else if (id <= 3050) {
      // The list is indexed by id - 3041, so ScrollIds must hold no id from 3022 to 3040; such an
      // id would land in this branch with a negative index.
      const char* names[10] = {"蓝色召唤卷轴", "紫色召唤卷轴", "金色召唤卷轴", "真身召唤卷轴", "高级召唤卷轴",
                               "精良召唤卷轴", "普通召唤卷轴", "稀有召唤卷轴", "传说召唤卷轴", "幸运召唤卷轴"};
      const int ranks[10] = {3, 4, 5, 5, 4, 3, 2, 4, 5, 4};
      name = names[id - 3041];
      tips = "使用后可召唤一只妖怪。";
      rank = ranks[id - 3041];
    } else {
      // Follows the scroll to its library and the library to its stock. If there is a single
      // library and its stock parses to the id of a known species, the scroll is named after that
      // monster; otherwise it gets the generic event name.
      std::string library = cell("Excel_Reel", N(id), "Library");
      std::string stock = cell("Excel_Gacha_Library", library, "stock");
      int64_t m = 0;
      // The order of the tests matters: ParseInt has to fill m before monsterName is asked about
      // it.
      if (Split(library).size() == 1 && ParseInt(stock, m) && monsterName.count(m)) {
        name = monsterName[m] + "契约书";
        tips = "使用后召唤妖怪「" + monsterName[m] + "」。";
      } else {
        name = "活动召唤卷轴";
        tips = "活动限定的召唤卷轴，使用后可召唤一只妖怪。";
      }
      rank = id >= 3101 ? 5 : 4;
    }
    items.push_back({id, name, "功能道具", rank, 1, true, tips});
  }
  // Rank rises every three stones and is capped at 5. Stone 4 gets 1 + 3 / 3 = 2, while stone 18
  // would reach 6 without the cap.
  for (int k = 1; k <= 18; ++k) {
    int id = 4000 + k;
    std::string tips = k <= 13 ? "强化妖怪所需的材料。" : k <= 17 ? "妖力觉醒所需的水晶。" : "妖怪升阶所需的魔晶。";
    items.push_back({id, kStoneName[k - 1], "资源道具", std::min(5, 1 + (k - 1) / 3), 2, false, tips});
  }
  for (int k = 1; k <= 20; ++k) {
    int id = 4900 + k;
    // A relic shares its id with its skill row, so it takes the skill's name. The numbered
    // fallback applies when Excel_skill has no such row yet.
    std::string name = cell("Excel_skill", N(id), "skillname");
    if (name.empty()) name = "宝具" + N(k);
    // Ranks 3, 4 and 5 start at relics 1, 8 and 15. The lock text names chapter 2k + 1, from 3 for
    // the first relic to 41 for the last, and the upper limit "1" allows a single copy.
    items.push_back({id, name, "宝具", std::min(5, 3 + (k - 1) / 7), 4, false, "魔王可装备的宝具，装备后获得宝具技能。",
                     "通关第" + N(2 * k + 1) + "章后有机会获得。", "1"});
  }
  // Ranks cycle through 3, 4 and 2 by k % 3. The tenth prop is set apart with rank 5 and upper
  // limit 1, the values CheckItemTables demands of item 5010.
  for (int k = 1; k <= 10; ++k) {
    int id = 5000 + k;
    items.push_back({id, kPropName[k - 1], "资源道具", k == 10 ? 5 : 2 + k % 3, 2, false, "特殊道具，可在活动中使用。", "Null",
                     k == 10 ? "1" : "99"});
  }
  // Puts the rows in id order whatever order ScrollIds delivers. The sort is not stable, so ids
  // have to be distinct for a fixed result.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.id < b.id; });
  for (const Item& it : items)
    Add(prop, {{"ItemId", N(it.id)},
               {"ItemName", it.name},
               {"ItemType", it.type},
               {"ItemIcon", "IT_" + N(it.id)},
               {"ItemRank", N(it.rank)},
               {"Group", N(it.group)},
               {"Uselimit", it.usable ? "1" : "0"},
               {"TIPS", it.tips},
               {"LockinEquip", it.lock},
               {"UpperLimit", it.upper}});

  // Conversion rows: the books first, the rice roll last.
  for (int k = 1; k <= 25; ++k) Add(use, {{"SourceId", N(1000 + k)}, {"TransItem", "100"}, {"TransNum", N(3240LL * kBookUnits[k - 1])}});
  for (int k = 1; k <= 25; ++k) Add(use, {{"SourceId", N(2000 + k)}, {"TransItem", "200"}, {"TransNum", N(5000LL * kBookUnits[k - 1])}});
  // The rice roll has the smallest source id but has to stay the last row, because CheckItemTables
  // requires 1001 first and 500 last.
  Add(use, {{"SourceId", "500"}, {"TransItem", "550"}, {"TransNum", "5"}});

  // Each level adds five slots and doubles the price: level 1 has 10 slots for 5, level 20 has 105
  // slots for 5 << 19 = 2621440.
  for (int k = 1; k <= 20; ++k) Add(bag, {{"BagLvl", N(k)}, {"BagNum", N(5 + 5 * k)}, {"Cost", N(5LL << (k - 1))}});
}

// Checks the tables against the rules the generator follows and collects each breach in v, going
// on after a failure so that one run reports as many as possible.
void CheckItemTables(const TableSet& t, Violations& v) {
  Check c(t, v);
  if (const Table* prop = c.Tab("Excel_GameProp")) {
    for (const Row& r : prop->rows) {
      std::string w = Check::Where(*prop, r);
      c.Columns(*prop, r, {"ItemId", "ItemName", "ItemType", "ItemIcon", "ItemRank", "Group", "Uselimit", "TIPS", "LockinEquip", "UpperLimit"});
      int64_t id = 0, group = 0;
      // The later tests depend on the id, so a row without a usable one is left after this
      // failure.
      if (!c.Int(*prop, r, "ItemId", 100, 5010, &id)) continue;
      c.Text(*prop, r, "ItemName");
      c.Text(*prop, r, "TIPS");
      c.Is(*prop, r, "ItemIcon", "IT_" + N(id));
      c.Int(*prop, r, "ItemRank", 1, 5);
      c.Int(*prop, r, "Group", 0, 4, &group);
      std::string use = c.Get(r, "Uselimit");
      if (use != "0" && use != "1") c.Fail(w, "Uselimit is neither 0 nor 1");
      bool relic = id >= 4901 && id <= 4920;
      // The relic group and the relic ids must coincide in both directions: a relic outside group
      // 4 fails, and so does another item inside it.
      if ((group == 4) != relic) c.Fail(w, relic ? "relic not in the relic group" : "relic group on an item that is no relic");
      if (relic) {
        if (c.Get(r, "LockinEquip") == "Null" || c.Get(r, "LockinEquip").empty()) c.Fail(w, "relic without a text for when it is not owned");
        if (!c.HasOrAbsent("Excel_skill", N(id))) c.Fail(w, "relic without its skill row");
      } else {
        c.Is(*prop, r, "LockinEquip", "Null");
      }
      // The accepted ranges are wider than the ids generated above; 605, for example, passes here
      // although the boxes end at 604.
      bool known = id == 100 || id == 200 || id == 300 || id == 400 || id == 500 || id == 550 || (id >= 600 && id <= 605) ||
                   id == 650 || id == 660 || id == 670 || id == 680 || id == 690 || id == 700 || id == 801 ||
                   (id >= 1001 && id <= 2000) || (id >= 2001 && id <= 3000) || (id >= 3001 && id <= 4000) ||
                   (id >= 4001 && id <= 4020) || relic || (id >= 5001 && id <= 5050);
      if (!known) c.Fail(w, "item id in no item range");
      // Covers the experience books and the gold bags alike; either kind needs its row in
      // Excel_PropUse.
      bool book = (id >= 1001 && id <= 3000);
      if (book && !c.HasOrAbsent("Excel_PropUse", N(id))) c.Fail(w, "book without a conversion row");
    }
    // Expected cells of one item, held as text because cells are compared as text. A null use
    // means that Uselimit is not compared for that item.
    struct Fixed {
      int id;
      const char* type;
      const char* rank;
      const char* group;
      const char* use;
      const char* upper;
    };
    const Fixed fixed[] = {{100, "货币", "5", "0", nullptr, "0"},     {200, "货币", "5", "0", nullptr, "0"},
                           {300, "货币", "5", "0", nullptr, "0"},     {400, "货币", "5", "0", nullptr, "0"},
                           {550, "货币", "5", "0", nullptr, "0"},     {500, "功能道具", "5", "3", "1", "9999"},
                           {601, "功能道具", "2", "3", "1", "9999"}, {602, "功能道具", "3", "3", "1", "9999"},
                           {603, "功能道具", "4", "3", "1", "9999"}, {5010, "资源道具", "5", "2", nullptr, "1"}};
    for (const Fixed& f : fixed) {
      const Row* r = c.Find("Excel_GameProp", N(f.id));
      if (!r) {
        c.Fail("Excel_GameProp", "item " + N(f.id) + " missing");
        continue;
      }
      c.Is(*prop, *r, "ItemType", f.type);
      c.Is(*prop, *r, "ItemRank", f.rank);
      c.Is(*prop, *r, "Group", f.group);
      if (f.use) c.Is(*prop, *r, "Uselimit", f.use);
      c.Is(*prop, *r, "UpperLimit", f.upper);
    }
    // Items the growth screens and rewards rely on.
    std::vector<int> needed = {604, 650, 660, 670, 680, 690, 700, 801};
    for (int id = 4001; id <= 4018; ++id) needed.push_back(id);
    for (int id = 4901; id <= 4920; ++id) needed.push_back(id);
    for (int id = 5001; id <= 5010; ++id) needed.push_back(id);
    for (int id : ScrollIds()) needed.push_back(id);
    for (int id : needed)
      if (!c.Has("Excel_GameProp", N(id))) c.Fail("Excel_GameProp", "item " + N(id) + " missing");
  }

  if (const Table* use = c.Tab("Excel_PropUse")) {
    for (const Row& r : use->rows) {
      std::string w = Check::Where(*use, r);
      c.Columns(*use, r, {"SourceId", "TransItem", "TransNum"});
      int64_t id = 0;
      // Ids from 501 to 1000 pass this range but are reported further down, since no conversion is
      // defined for them.
      if (!c.Int(*use, r, "SourceId", 500, 3000, &id)) continue;
      c.Item(w, id);
      c.Int(*use, r, "TransNum", 1, int64_t{1} << 40);
      // The target follows from the source range: 500 gives stamina (550), ids up to 2000 give
      // experience (100) and the rest give gold (200).
      std::string want = id == 500 ? "550" : id <= 2000 ? "100" : "200";
      if (id != 500 && id < 1001) c.Fail(w, "no conversion defined for this item");
      c.Is(*use, r, "TransItem", want);
    }
    if (!use->rows.empty()) {
      c.Is(*use, use->rows.front(), "SourceId", "1001");
      c.Is(*use, use->rows.back(), "SourceId", "500");
    }
    // The bound i + 1 < size leaves out the last row, since the rice roll's 500 after 2025 would
    // break the ascending order. With 51 rows, i runs from 1 to 49. A pair with an unreadable id
    // is passed over.
    for (size_t i = 1; i + 1 < use->rows.size(); ++i) {
      int64_t a = 0, b = 0;
      if (ParseInt(c.Get(use->rows[i - 1], "SourceId"), a) && ParseInt(c.Get(use->rows[i], "SourceId"), b) && b <= a)
        c.Fail(Check::Where(*use, use->rows[i]), "book rows not in ascending order");
    }
    // Pins selected yields, among them the drop after book 21: 124 units make 401760, while book
    // 22 has 111 units and makes 359640. Sorting the unit list would break these values.
    const std::pair<int, const char*> fixed[] = {{1001, "3240"},   {1002, "6480"},   {1010, "64800"},
                                                 {1021, "401760"}, {1022, "359640"}, {1025, "437400"}, {500, "5"}};
    for (const auto& [id, n] : fixed) {
      if (const Row* r = c.Find("Excel_PropUse", N(id))) {
        c.Is(*use, *r, "TransNum", n);
      } else {
        c.Fail("Excel_PropUse", "item " + N(id) + " missing");
      }
    }
  }

  if (const Table* bag = c.Tab("Excel_BagUnlock"))
    for (const Row& r : bag->rows) {
      c.Columns(*bag, r, {"BagLvl", "BagNum", "Cost"});
      int64_t k = 0;
      // The accepted range 1 to 20 also keeps the shift count below between 0 and 19.
      if (!c.Int(*bag, r, "BagLvl", 1, 20, &k)) continue;
      c.Is(*bag, r, "BagNum", N(5 + 5 * k));
      c.Is(*bag, r, "Cost", N(int64_t{5} << (k - 1)));
    }
}

}  // namespace tablegen
