// Growth: levels, classes, break levels, strengthening (ordinary and leader)
// and the fusion recipes.
#include "tools/tablegen/GenUtil.h"

namespace tablegen {

using namespace gen;

namespace {

// The experience a monster holds at class 10 level 30.
constexpr int64_t kTopExpSum = 31411059800625;

// The two strings are parallel lists, split at the semicolons and paired by position: "200;4018"
// with "650000;1" asks for 650000 of item 200 and 1 of item 4018. A lone "0" in both marks a row
// without cost, which costItems in CheckGrowthTables skips.
struct CostRow {
  int key;
  const char* items;
  const char* nums;
};
// Rows must stay in class order, because CheckGrowthTables compares table row i with entry i and
// does not look at key there. Class 10 is the last class and carries the "0" pair.
constexpr CostRow kClassUp[10] = {
    {1, "200", "60000"},          {2, "200;4018", "650000;1"},       {3, "200;4018", "5500000;3"},
    {4, "200;4018", "72000000;5"}, {5, "200;4018", "300000000;12"},  {6, "200;4018", "450000000;24"},
    {7, "200;4018", "700000000;48"}, {8, "200;4018", "1000000000;96"}, {9, "200;4018", "1500000000;200"},
    {10, "0", "0"}};
// HpAd of break level k sits at index k - 1, so level 1 gives 0 and level 9 gives 35.
constexpr int kHpAd[9] = {0, 22, 25, 28, 30, 32, 33, 34, 35};

// items and nums pair by position as in CostRow; the four numbers go unchanged into SuccessRate,
// Increase, improve and StrPoint.
struct ImproveRow {
  const char* items;
  const char* nums;
  int rate, increase, improve, point;
};
// The index is the strengthening level, 0 to 30, so an entry inserted in the middle renumbers
// those after it. Level 30 costs nothing and has rate 0, yet still holds an improve value of 230.
constexpr ImproveRow kImprove[31] = {
    {"4001", "1", 100, 0, 0, 1},
    {"4001", "2", 100, 0, 1, 2},
    {"4001", "4", 100, 0, 2, 4},
    {"4001", "8", 100, 0, 3, 8},
    {"4001;4002", "8;1", 100, 0, 5, 10},
    {"4001;4002", "10;2", 90, 5, 7, 14},
    {"4001;4002;4008", "14;6;1", 90, 5, 10, 28},
    {"4002;4003;4008", "10;1;2", 90, 5, 14, 45},
    {"4002;4003;4008;4009", "14;2;2;1", 80, 10, 18, 78},
    {"4002;4003;4008;4009", "18;4;3;1", 80, 10, 22, 125},
    {"4003;4004;4008;4009", "8;1;3;2", 80, 10, 27, 180},
    {"4003;4004;4009;4010", "16;2;2;1", 70, 20, 33, 245},
    {"4003;4004;4009;4010", "24;4;3;1", 70, 20, 39, 332},
    {"4004;4005;4009;4010", "8;1;3;2", 60, 30, 45, 400},
    {"4004;4005;4010;4011", "16;2;2;1", 60, 30, 52, 540},
    {"4004;4005;4010;4011", "18;3;3;1", 50, 60, 60, 630},
    {"4005;4006;4010;4011", "9;2;3;2", 50, 60, 68, 750},
    {"4005;4006;4011", "16;4;2", 40, 150, 76, 920},
    {"4005;4006;4011", "24;6;3", 40, 150, 85, 1100},
    {"4006;4007;4011", "15;3;3", 30, 300, 95, 1300},
    {"4006;4007;4011;4012", "15;3;3;1", 30, 300, 105, 1580},
    {"4006;4007;4008;4011;4012", "15;4;5;3;1", 30, 300, 115, 1800},
    {"4006;4007;4008;4012", "15;4;5;2", 30, 300, 126, 2000},
    {"4006;4007;4009;4012", "15;9;5;2", 30, 300, 137, 2200},
    {"4007;4009;4012;4013", "9;5;3;1", 25, 375, 149, 2400},
    {"4007;4011;4012;4013", "16;5;3;2", 25, 375, 161, 2600},
    {"4007;4011;4012;4013", "16;5;9;3", 25, 375, 174, 2800},
    {"4007;4010;4012;4013", "20;5;9;6", 25, 375, 187, 3000},
    {"4007;4010;4012;4013", "20;5;16;18", 20, 450, 200, 3200},
    {"4007;4011;4012;4013", "24;10;16;18", 20, 450, 214, 3400},
    {"0", "0", 0, 0, 230, 0},
};

struct MajorRow {
  const char* items;
  const char* nums;
  int improve;
};
// The index is the leader's strengthening level, 0 to 11. The last entry reaches the same improve
// value as kImprove, 230, but unlike that table it still lists a cost.
constexpr MajorRow kMajor[12] = {
    {"4001", "6", 0},
    {"4001;4002", "20;3", 15},
    {"4001;4002;4003;4008", "14;30;3;5", 30},
    {"4002;4003;4004;4008", "18;28;3;6", 45},
    {"4003;4004;4009;4010", "40;5;5;3", 60},
    {"4004;4005;4010;4011", "30;5;5;5", 75},
    {"4005;4010;4011", "30;8;8", 90},
    {"4005;4006;4010;4011", "40;5;5;2", 105},
    {"4005;4006;4010;4011", "50;10;10;4", 130},
    {"4005;4006;4010;4011", "60;13;8;10", 162},
    {"4005;4006;4010;4011", "80;15;10;15", 195},
    {"4012", "10", 230},
};

// ExpCost of class c, level l (1 to 29): class 1 is 60 per level; each later
// class costs ten times the one before, and class 10 takes what is left up to
// the fixed top sum, its last level absorbing the remainder.
std::vector<std::vector<int64_t>> ExpCosts() {
  // Both dimensions have one extra slot so that class and level index directly from 1. Slot 30 is
  // not filled below and stays 0, which is how level 30 gets no cost.
  std::vector<std::vector<int64_t>> cost(11, std::vector<int64_t>(31, 0));
  // These need 64 bits: level 1 of class 9 already costs 6000000000, beyond a 32-bit int.
  int64_t total = 0, per = 60;
  for (int c = 1; c <= 9; ++c, per *= 10)
    for (int l = 1; l <= 29; ++l) {
      cost[static_cast<size_t>(c)][static_cast<size_t>(l)] = per * l;
      total += per * l;
    }
  // Classes 1 to 9 take 435 x 60 x 111111111 = 2899999997100, which leaves 28511059803525 for
  // class 10. A larger base cost or factor eats into this rest and must not push it below zero.
  int64_t rest = kTopExpSum - total;
  int64_t top = rest / 435;  // 1 + 2 + … + 29
  for (int l = 1; l <= 29; ++l) cost[10][static_cast<size_t>(l)] = top * l;
  // With the present top sum the division is exact, 65542666215 x 435, so this adds 0. It keeps
  // the grand total equal to kTopExpSum when a changed sum or base leaves a remainder, which can
  // be up to 434.
  cost[10][29] += rest - top * 435;
  return cost;
}

// One Excel_Sacrifice row before it has an Id. major and minor hold a category number or a monster
// id above 10000; hybrid and weight are parallel lists of the possible results and their weights.
struct Recipe {
  int64_t major, minor, preview;
  std::string hybrid, weight;
  int cost;
  std::string show, effect;
};

}  // namespace

// SpeciesOf and the HasRow tests read t, so Excel_role must already have its rows when this runs.
// The recipes consume rng in a fixed order, so an added or removed draw can change the recipes
// after it.
void GenGrowthTables(TableSet& t, Rng& rng) {
  Table& level = NewTable(t, "Excel_LevelUp", "Id", true);
  Table& classUp = NewTable(t, "Excel_ClassUp", "Class", true);
  Table& brk = NewTable(t, "Excel_Break", "BreakLvl", true);
  Table& improve = NewTable(t, "Excel_improve", "level", true);
  Table& major = NewTable(t, "Excel_Major_Strong", "Level", true);
  Table& sac = NewTable(t, "Excel_Sacrifice", "Id", true);

  auto cost = ExpCosts();
  // The sum is written before ec is added, so a row shows what was spent to reach its level. Class
  // 1 level 22 shows 60 x 231 = 13860; class 1 level 30 and class 2 level 1 both show 26100,
  // because level 30 costs nothing.
  int64_t sum = 0;
  for (int c = 1; c <= 10; ++c)
    for (int l = 1; l <= 30; ++l) {
      int64_t ec = cost[static_cast<size_t>(c)][static_cast<size_t>(l)];
      Add(level, {{"Id", N((c - 1) * 30 + l)}, {"Class", N(c)}, {"Level", N(l)}, {"ExpCost", N(ec)}, {"ExpSum", N(sum)}});
      sum += ec;
    }
  for (const CostRow& r : kClassUp) Add(classUp, {{"Class", N(r.key)}, {"CostItem", r.items}, {"CostNum", r.nums}});
  for (int k = 1; k <= 9; ++k) Add(brk, {{"BreakLvl", N(k)}, {"HpAd", N(kHpAd[k - 1])}});
  for (int k = 0; k <= 30; ++k) {
    const ImproveRow& r = kImprove[k];
    Add(improve, {{"level", N(k)}, {"improve", N(r.improve)}, {"CostItem", r.items}, {"CostItmeNum", r.nums},
                  {"SuccessRate", N(r.rate)}, {"Increase", N(r.increase)}, {"StrPoint", N(r.point)}});
  }
  for (int k = 0; k <= 11; ++k) {
    const MajorRow& r = kMajor[k];
    Add(major, {{"Level", N(k)}, {"MajorStrongCost", r.items}, {"CostNum", r.nums}, {"improve", N(r.improve)}});
  }

  // Fusion recipes. A recipe names two ingredients (a species or a category);
  // a species with a variant form gets one row per combination of forms.
  std::vector<Species> species = SpeciesOf(t);
  // Read through operator[], which yields 0 for an id that is not among the species; a preview
  // like that would get the lowest cost, 100.
  std::map<int64_t, int> quality;
  // The split tells the loops below how many rows a pair yields: two species with variants give
  // four, one gives two, none gives one.
  std::vector<int64_t> withVariant, without;
  for (const Species& s : species) {
    quality[s.id] = s.quality;
    (HasRow(t, "Excel_role", N(s.id + 1000)) ? withVariant : without).push_back(s.id);
  }
  std::vector<Recipe> rows;
  // Pairs are ordered, so (a, b) and (b, a) are different recipes. 10022 with itself is reserved
  // from the start, because its fixed row is appended after the drawn ones and must not meet a
  // duplicate.
  std::set<std::pair<int64_t, int64_t>> used = {{10022, 10022}};
  // Numbers up to 10000 are categories and have a single form. The base id comes first, so the
  // first combination of a group joins the base forms of both ingredients.
  auto forms = [&](int64_t x) {
    std::vector<int64_t> f = {x};
    if (x > 10000 && HasRow(t, "Excel_role", N(x + 1000))) f.push_back(x + 1000);
    return f;
  };
  // A category has no quality of its own and counts as 2, so two categories ask for a result of
  // quality 3 or better.
  auto ingredientQuality = [&](int64_t x) { return x > 10000 ? quality[x] : 2; };
  // Adds a whole group or nothing: the combinations are tested against used before the first one
  // is inserted, so a refused group leaves no trace and returns 0. The rows of a group share
  // preview, results and cost. A preview of 0 asks for a drawn result.
  auto addSpec = [&](int64_t a, int64_t b, int64_t preview, const std::string& show) {
    std::vector<std::pair<int64_t, int64_t>> combos;
    for (int64_t fa : forms(a))
      for (int64_t fb : forms(b)) combos.push_back({fa, fb});
    for (const auto& p : combos)
      if (used.count(p)) return 0;
    for (const auto& p : combos) used.insert(p);
    if (preview == 0) {
      // One quality above the better ingredient, capped at 6: qualities 3 and 4 ask for 5 or more,
      // 6 and 2 ask for 6.
      int q = std::min(6, std::max(ingredientQuality(a), ingredientQuality(b)) + 1);
      std::vector<int64_t> pool;
      for (const Species& s : species)
        if (s.quality >= q) pool.push_back(s.id);
      preview = pool.empty() ? species.back().id : Pick(rng, pool);
    }
    int pq = quality[preview];
    bool variant = HasRow(t, "Excel_role", N(preview + 1000));
    std::string hybrid = variant ? N(preview) + ";" + N(preview + 1000) : N(preview);
    // The weight list gets a second entry exactly when the result list does, as the check reads
    // the two as a pair.
    std::string weight = variant ? "100;" + N(rng.Range(5, 15)) : "100";
    // Holds for drawn recipes with this preview too. Two weights need two results, so it relies on
    // 11082 being a row of Excel_role.
    if (preview == 10082) weight = "100;11";
    int cst = pq <= 3 ? 100 : pq == 4 ? 500 : pq == 5 ? 1000 : 2000;
    for (size_t i = 0; i < combos.size(); ++i)
      rows.push_back({combos[i].first, combos[i].second, preview, hybrid, weight, cst, i == 0 ? show : "0",
                      pq >= 5 ? "4" : "1"});
    // The cast makes both returns int; a lambda with a deduced return type cannot mix int and
    // size_t.
    return static_cast<int>(combos.size());
  };
  // This call has to come first: the check expects these ingredients in row 1 and three groups of
  // four in the first twelve rows. The loop after it adds the other two groups, each call giving
  // four rows or none.
  addSpec(10187, 10207, 10082, "1");
  while (rows.size() < 12) addSpec(Pick(rng, withVariant), Pick(rng, withVariant), 0, "1");
  // The total must land on exactly 975, so that the closing row gets Id 976, where the check looks
  // for it.
  const int kRecipes = 975;
  while (static_cast<int>(rows.size()) < kRecipes) {
    int left = kRecipes - static_cast<int>(rows.size());
    // While at least 4 rows are left, 62 of 100 draws try a four-row group, 15 a two-row group and
    // 23 a single row. Near the end the larger kinds fall through: with 1 row left, kinds 0 to 86
    // pair a plain species with a category.
    int kind = static_cast<int>(rng.Range(0, 99));
    std::string show = rng.Range(0, 4) == 0 ? "2" : "1";
    int64_t a = 0, b = 0;
    if (left >= 4 && kind < 62) {
      a = Pick(rng, withVariant);
      b = Pick(rng, withVariant);
    } else if (left >= 2 && kind < 77) {
      a = Pick(rng, withVariant);
      b = Pick(rng, without);
    } else if (kind < 87) {
      a = Pick(rng, without);
      b = rng.Range(1, 9);  // any monster of a category
    } else if (kind < 92) {
      a = rng.Range(1, 9);
      b = Pick(rng, without);
    } else if (kind < 95) {
      a = rng.Range(1, 9);
      b = rng.Range(1, 9);
    } else {
      a = Pick(rng, without);
      b = Pick(rng, without);
    }
    // A draw that is too large or refused by addSpec simply loops again, so progress is measured
    // by rows.size() and not by the number of draws.
    if (static_cast<int>(forms(a).size() * forms(b).size()) > left) continue;
    addSpec(a, b, 0, show);
  }
  // Pushed directly, since addSpec would refuse the pair reserved in used.
  rows.push_back({10022, 10022, 10022, "10022", "100", 0, "4", "1"});
  for (size_t i = 0; i < rows.size(); ++i) {
    const Recipe& r = rows[i];
    Add(sac, {{"Id", N(static_cast<int64_t>(i) + 1)},
              {"MajorMonster", N(r.major)},
              {"MinorMonster", N(r.minor)},
              {"Preview", N(r.preview)},
              {"Hybird", r.hybrid},
              {"weight", r.weight},
              {"Cost", N(r.cost)},
              {"Show", r.show},
              {"Effect", r.effect}});
  }
}

void CheckGrowthTables(const TableSet& t, Violations& v) {
  Check c(t, v);
  // Two "0" cells mean no cost and pass; otherwise both lists must pair up before their item ids
  // are tested.
  auto costItems = [&](const Table& tab, const Row& r, const std::string& idCol, const std::string& numCol) {
    if (c.Get(r, idCol) == "0" && c.Get(r, numCol) == "0") return;
    std::vector<int64_t> ids, nums;
    if (c.Pair(tab, r, idCol, numCol, ids, nums))
      for (int64_t id : ids) c.Item(Check::Where(tab, r), id);
  };

  if (const Table* tab = c.Tab("Excel_LevelUp")) {
    int64_t sum = 0;
    for (size_t i = 0; i < tab->rows.size(); ++i) {
      const Row& r = tab->rows[i];
      std::string w = Check::Where(*tab, r);
      c.Columns(*tab, r, {"Id", "Class", "Level", "ExpCost", "ExpSum"});
      int64_t id = 0, cl = 0, lv = 0, cost = 0, have = 0;
      // The first bad column ends the row, and sum is not advanced, so the next row may be
      // reported for its ExpSum as well.
      if (!c.Int(*tab, r, "Id", 1, 300, &id) || !c.Int(*tab, r, "Class", 1, 10, &cl) || !c.Int(*tab, r, "Level", 1, 30, &lv) ||
          !c.Int(*tab, r, "ExpCost", 0, kTopExpSum, &cost) || !c.Int(*tab, r, "ExpSum", 0, kTopExpSum, &have))
        continue;
      if (id != (cl - 1) * 30 + lv) c.Fail(w, "Id is not (Class - 1) x 30 + Level");
      if ((lv == 30) != (cost == 0)) c.Fail(w, "ExpCost must be 0 exactly at level 30");
      if (cl == 1 && lv < 30 && cost != 60 * lv) c.Fail(w, "class-1 ExpCost is not 60 x level");
      if (have != sum) c.Fail(w, "ExpSum " + N(have) + " is not the sum of the costs before it, " + N(sum));
      // Continues from the stored value and not from the expected one, so a single wrong ExpSum
      // does not make the whole rest of the table fail.
      sum = have + cost;
    }
    // Row 300 is class 10 level 30. Its own cost is 0, so its ExpSum is the total of the table.
    if (const Row* r = c.Find("Excel_LevelUp", "300")) c.Is(*tab, *r, "ExpSum", N(kTopExpSum));
    if (const Row* r = c.Find("Excel_LevelUp", "22")) c.Is(*tab, *r, "ExpSum", "13860");
  }
  if (const Table* tab = c.Tab("Excel_ClassUp"))
    for (size_t i = 0; i < tab->rows.size() && i < 10; ++i) {
      const Row& r = tab->rows[i];
      c.Columns(*tab, r, {"Class", "CostItem", "CostNum"});
      c.Is(*tab, r, "CostItem", kClassUp[i].items);
      c.Is(*tab, r, "CostNum", kClassUp[i].nums);
      costItems(*tab, r, "CostItem", "CostNum");
    }
  if (const Table* tab = c.Tab("Excel_Break"))
    for (size_t i = 0; i < tab->rows.size() && i < 9; ++i) {
      c.Columns(*tab, tab->rows[i], {"BreakLvl", "HpAd"});
      c.Is(*tab, tab->rows[i], "HpAd", N(kHpAd[i]));
    }
  if (const Table* tab = c.Tab("Excel_improve"))
    for (size_t i = 0; i < tab->rows.size() && i < 31; ++i) {
      const Row& r = tab->rows[i];
      const ImproveRow& want = kImprove[i];
      c.Columns(*tab, r, {"level", "improve", "CostItem", "CostItmeNum", "SuccessRate", "Increase", "StrPoint"});
      c.Is(*tab, r, "CostItem", want.items);
      c.Is(*tab, r, "CostItmeNum", want.nums);
      c.Is(*tab, r, "SuccessRate", N(want.rate));
      c.Is(*tab, r, "Increase", N(want.increase));
      c.Is(*tab, r, "improve", N(want.improve));
      c.Is(*tab, r, "StrPoint", N(want.point));
      costItems(*tab, r, "CostItem", "CostItmeNum");
    }
  if (const Table* tab = c.Tab("Excel_Major_Strong"))
    for (size_t i = 0; i < tab->rows.size() && i < 12; ++i) {
      const Row& r = tab->rows[i];
      c.Columns(*tab, r, {"Level", "MajorStrongCost", "CostNum", "improve"});
      c.Is(*tab, r, "MajorStrongCost", kMajor[i].items);
      c.Is(*tab, r, "CostNum", kMajor[i].nums);
      c.Is(*tab, r, "improve", N(kMajor[i].improve));
      costItems(*tab, r, "MajorStrongCost", "CostNum");
    }

  if (const Table* tab = c.Tab("Excel_Sacrifice")) {
    std::set<std::pair<int64_t, int64_t>> pairs;
    for (const Row& r : tab->rows) {
      std::string w = Check::Where(*tab, r);
      c.Columns(*tab, r, {"Id", "MajorMonster", "MinorMonster", "Preview", "Hybird", "weight", "Cost", "Show", "Effect"});
      int64_t ing[2] = {0, 0};
      const char* cols[2] = {"MajorMonster", "MinorMonster"};
      for (int k = 0; k < 2; ++k) {
        if (!c.Int(*tab, r, cols[k], 1, 12999, &ing[k])) continue;
        // Together with the next test this leaves 1 to 9 and 11 as categories and ids above 10000
        // as monsters.
        if (ing[k] > 11 && ing[k] <= 10000) c.Fail(w, std::string(cols[k]) + " is neither a category nor a monster");
        if (ing[k] == 10) c.Fail(w, std::string(cols[k]) + " names the protagonist category");
        if (ing[k] > 10000) c.Monster(w, ing[k]);
      }
      if (!pairs.insert({ing[0], ing[1]}).second) c.Fail(w, "a recipe with the same ingredients comes first");
      int64_t preview = 0;
      if (c.Int(*tab, r, "Preview", 10001, 12999, &preview)) c.Monster(w, preview);
      std::vector<int64_t> ids, weights;
      if (c.Pair(*tab, r, "Hybird", "weight", ids, weights)) {
        if (ids.empty()) c.Fail(w, "no possible result");
        for (int64_t m : ids) c.Monster(w, m);
      }
      c.Int(*tab, r, "Cost", 0, 1000000);
      std::string show = c.Get(r, "Show");
      if (show != "0" && show != "1" && show != "2" && show != "4") c.Fail(w, "Show \"" + show + "\" unknown");
      c.Text(*tab, r, "Effect");
    }
    // The first three species groups: four form combinations, first row shown.
    for (int g = 0; g < 3 && tab->rows.size() >= 12; ++g) {
      const Row& first = tab->rows[static_cast<size_t>(g * 4)];
      std::set<std::pair<std::string, std::string>> combos;
      for (int k = 0; k < 4; ++k) {
        const Row& r = tab->rows[static_cast<size_t>(g * 4 + k)];
        combos.insert({c.Get(r, "MajorMonster"), c.Get(r, "MinorMonster")});
        for (const char* col : {"Preview", "Hybird", "weight", "Cost"})
          if (c.Get(r, col) != c.Get(first, col)) c.Fail(Check::Where(*tab, r), std::string(col) + " differs within its recipe group");
        c.Is(*tab, r, "Show", k == 0 ? "1" : "0");
      }
      int64_t a = 0, b = 0;
      ParseInt(c.Get(first, "MajorMonster"), a);
      ParseInt(c.Get(first, "MinorMonster"), b);
      // Built from the first row, which therefore has to hold the base forms: a group that starts
      // with a variant would produce ids 1000 too high and fail.
      std::set<std::pair<std::string, std::string>> want = {
          {N(a), N(b)}, {N(a), N(b + 1000)}, {N(a + 1000), N(b)}, {N(a + 1000), N(b + 1000)}};
      if (combos != want) c.Fail(Check::Where(*tab, first), "group does not cover the four form combinations");
    }
    if (const Row* r = c.Find("Excel_Sacrifice", "1")) {
      c.Is(*tab, *r, "MajorMonster", "10187");
      c.Is(*tab, *r, "MinorMonster", "10207");
    }
    if (const Row* r = c.Find("Excel_Sacrifice", "976")) {
      c.Is(*tab, *r, "MajorMonster", "10022");
      c.Is(*tab, *r, "MinorMonster", "10022");
      c.Is(*tab, *r, "Cost", "0");
      c.Is(*tab, *r, "Show", "4");
    }
  }
}

}  // namespace tablegen
