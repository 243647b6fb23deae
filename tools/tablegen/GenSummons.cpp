// Summon tables: scrolls and the monster libraries they draw from, the summon
// pools, the magic-box contents and the leader-skill order. Only the scrolls
// and the libraries are read by the client, to show a single-monster scroll as
// its monster; the server makes every draw.
#include "tools/tablegen/GenUtil.h"

namespace tablegen {

using namespace gen;

namespace {

// library and weight are parallel lists separated by semicolons: the n-th weight belongs to the
// n-th library. CheckSummonTables reads them as a pair.
struct ReelRow {
  int id;
  std::string library, weight;
};

// Every scroll row, by rule.
std::vector<ReelRow> ReelRows() {
  std::vector<ReelRow> rows;
  // First ids of the seven category groups, four consecutive libraries each. They are the
  // groupStart values of GenSummonTables in another order, so moving a group means changing both
  // arrays.
  const int start[7] = {17, 29, 9, 25, 13, 33, 21};
  const char* weights[3] = {"304;201;305;141;35;505;305;141;35", "204;151;205;121;25;305;205;141;35",
                            "154;101;155;71;15;205;205;161;35"};
  // Three weight sets over the seven groups fill ids 3001 to 3021. For b = 1 and p = 2 the id is
  // 3001 + 7 + 2 = 3010 and the libraries are "1;2;3;4;5;9;10;11;12", nine entries to match the
  // nine weights.
  for (int b = 0; b < 3; ++b)
    for (int p = 0; p < 7; ++p) {
      int a = start[p];
      rows.push_back({3001 + b * 7 + p, "1;2;3;4;5;" + N(a) + ";" + N(a + 1) + ";" + N(a + 2) + ";" + N(a + 3), weights[b]});
    }
  rows.push_back({3041, "3", "1"});
  rows.push_back({3042, "4", "1"});
  rows.push_back({3043, "5", "1"});
  rows.push_back({3044, "7;8", "100;8"});
  rows.push_back({3045, "3;4;5", "405;200;20"});
  rows.push_back({3046, "2;3;4;5", "451;305;200;20"});
  rows.push_back({3047, "1;2;3;4;5", "354;251;205;100;10"});
  rows.push_back({3048, "4;5", "100;10"});
  rows.push_back({3049, "5;7", "28;7"});
  rows.push_back({3050, "55;54;53;52;70;50", "1;2;3;4;5;6"});
  // This and the next three loops give each single-monster library its own scroll: 3061 to 3064
  // open 37 to 40, 3065 to 3081 open 51 to 67, 3082 to 3086 open 109 to 113, and 3101 to 3106 open
  // 41 to 46. Together they cover the ids SingleLibrary accepts, so the ranges must change
  // together.
  for (int k = 0; k < 4; ++k) rows.push_back({3061 + k, N(37 + k), "1"});
  for (int k = 0; k <= 16; ++k) rows.push_back({3065 + k, N(51 + k), "1"});
  for (int k = 0; k < 5; ++k) rows.push_back({3082 + k, N(109 + k), "10"});
  for (int k = 0; k < 6; ++k) rows.push_back({3101 + k, N(41 + k), "1"});
  rows.push_back({3107, "69;47;48;49;50;46", "301;205;141;20;7;2"});
  return rows;
}

// Libraries holding exactly one monster (their scrolls show that monster).
bool SingleLibrary(int id) {
  // These 32 ids steer three places: which libraries get one monster, which get Category 1, and
  // which the check forbids to hold a list.
  return (id >= 37 && id <= 46) || (id >= 51 && id <= 67) || (id >= 109 && id <= 113);
}

// Entry id - 1 is the size of library id, for libraries 1 to 8. Generation treats it as an upper
// limit and the check as an exact count, so a quality with too few species produces a library that
// the check reports.
constexpr int kQualityPoolSize[8] = {11, 53, 39, 41, 22, 14, 10, 3};
const char* kQualityMark[8] = {"白色品质池", "绿色品质池", "蓝色品质池", "紫色品质池", "金色品质池", "闪金品质池",
                               "真身特殊池", "闪金限定池"};
// Indexed by category number. The generator uses 2 to 8, one for each group of pools.
const char* kCategoryName[12] = {"", "传说", "飞行", "龙族", "幽灵", "不死", "恶魔", "精灵", "妖精", "野兽", "主角", "其他"};

// start and end bound a range of draw counts, with -1 as the end of a range that has no upper
// limit.
struct GachaRow {
  int id, pond, amount, start, end, bonus;
  std::string library, weight;
};

std::vector<GachaRow> GachaRows() {
  std::vector<GachaRow> rows;
  const int amounts[4] = {200000, 5000, 100, 0};
  // The five ranges follow each other without gaps: 0, 1 to 30, 31 to 100, 101 to 500, then 501
  // onward. Each lower bound is the previous upper bound plus one, so moving a boundary means
  // editing both arrays.
  const int lo[5] = {0, 1, 31, 101, 501}, hi[5] = {0, 30, 100, 500, -1};
  const char* pool = "3;4;5;6;7;8;103;104;105;106;107;108";
  const char* weights[4] = {"5200;3100;900;180;60;12;300;160;50;10;4;1", "5000;3100;1000;220;70;15;320;180;60;12;5;1",
                            "4800;3100;1100;260;80;18;340;200;70;14;6;2", "4600;3100;1200;300;90;20;360;220;80;16;7;2"};
  int id = 1;
  // Four amounts by five ranges give ids 1 to 20. The first range draws from library 68 alone; the
  // others share one pool of twelve libraries and differ by weight. Id 7, for example, has amount
  // 5000, range 1 to 30 and the first weight set.
  for (int b = 0; b < 4; ++b)
    for (int k = 0; k < 5; ++k, ++id)
      rows.push_back({id, 1, amounts[b], lo[k], hi[k], 0, k == 0 ? "68" : pool, k == 0 ? "1" : weights[k - 1]});
  rows.push_back({21, 2, 0, 0, -1, 0, "1;2;3;4;5;7", "8050;4010;800;450;45;10"});
  // Rows 22 to 26 carry the bonus flag and their own ranges, starting with 0 to 19. The first one
  // leaves library 4 out, so its weight string has two numbers where the others have three.
  const int blo[5] = {0, 20, 50, 100, 500}, bhi[5] = {19, 49, 99, 499, -1};
  const char* bw[5] = {"95;5", "800;180;20", "700;260;40", "600;340;60", "500;420;80"};
  for (int k = 0; k < 5; ++k) rows.push_back({22 + k, 1, 0, blo[k], bhi[k], 1, k == 0 ? "5;7" : "4;5;7", bw[k]});
  return rows;
}

constexpr int kLeaderSkill[10] = {1055, 1003, 1140, 1010, 1017, 1026, 1014, 1001, 1008, 1007};

}  // namespace

// Needs the monsters in place first: it reads the species and looks for their variants in
// Excel_role. The scroll and pool rows are fixed by rule; the libraries and the first three boxes
// depend on rng, so the order of the steps below affects what they hold.
void GenSummonTables(TableSet& t, Rng& rng) {
  Table& reel = NewTable(t, "Excel_Reel", "ID", true);
  Table& lib = NewTable(t, "Excel_Gacha_Library", "ID", true);
  Table& gacha = NewTable(t, "Excel_Gacha", "ID", false);
  Table& chest = NewTable(t, "Excel_Chest_Library", "ID", false);
  Table& leader = NewTable(t, "Excel_LeaderSkill", "Num", false);

  for (const ReelRow& r : ReelRows()) Add(reel, {{"ID", N(r.id)}, {"Library", r.library}, {"Weight", r.weight}});

  std::vector<Species> species = SpeciesOf(t);
  std::map<int, std::vector<int64_t>> byQuality, byCategory;
  for (const Species& s : species) byQuality[s.quality].push_back(s.id);
  // Categories are filled from a copy sorted by quality, so each category list runs from lowest to
  // highest and can be cut into tiers by position. Ties keep their incoming order.
  std::vector<Species> sorted = species;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Species& a, const Species& b) { return a.quality < b.quality; });
  for (const Species& s : sorted) byCategory[s.category].push_back(s.id);
  std::vector<int64_t> variants;
  // A variant is the row whose id is its species' id plus 1000, and not every species need have
  // one. Code below gets back to the species by subtracting 1000.
  for (const Species& s : species)
    if (HasRow(t, "Excel_role", N(s.id + 1000))) variants.push_back(s.id + 1000);

  // Returns a random choice of at most n ids in ascending order. The list is passed by value, so
  // shuffling leaves the caller's list intact for the libraries built from it later. A list
  // shorter than n comes back whole.
  auto take = [&](std::vector<int64_t> from, size_t n) {
    Shuffle(rng, from);
    if (from.size() > n) from.resize(n);
    std::sort(from.begin(), from.end());
    return from;
  };
  std::map<int, std::pair<std::string, std::vector<int64_t>>> libs;  // id -> (mark, stock)
  for (int q = 1; q <= 6; ++q) libs[q] = {kQualityMark[q - 1], take(byQuality[q], static_cast<size_t>(kQualityPoolSize[q - 1]))};
  std::vector<int64_t> highVariants;
  // Variants of quality 5 species go in first, however many there are. The second loop adds others
  // until there are ten, and take then chooses ten at random if the first loop found more.
  for (int64_t id : variants)
    if (byQuality.count(5) && std::find(byQuality[5].begin(), byQuality[5].end(), id - 1000) != byQuality[5].end()) highVariants.push_back(id);
  for (int64_t id : variants)
    if (highVariants.size() < 10 && std::find(highVariants.begin(), highVariants.end(), id) == highVariants.end()) highVariants.push_back(id);
  libs[7] = {kQualityMark[6], take(highVariants, 10)};
  libs[8] = {kQualityMark[7], take(byQuality[6], 3)};
  // Category pools 9 to 36: seven categories, four tiers each, lowest quality first.
  const int groupStart[7] = {9, 13, 17, 21, 25, 29, 33};
  for (int g = 0; g < 7; ++g) {
    int cat = g + 2;
    const std::vector<int64_t>& list = byCategory[cat];
    size_t n = list.size();
    size_t sizes[4];
    // The first two tiers are fixed at 8 and 4 because the check demands those sizes for libraries
    // 9 and 10. The rest is halved, with the odd one going to the top tier: 21 monsters give 8, 4,
    // 4 and 5. At 16 or fewer the last two tiers take 2 each.
    if (g == 0) {
      sizes[0] = 8;
      sizes[1] = 4;
      sizes[2] = n > 16 ? (n - 12) / 2 : 2;
      sizes[3] = n > 16 ? n - 12 - sizes[2] : 2;
    } else {
      // Equal quarters, rounded down, with a minimum of 2. With 22 monsters each tier takes 5 and
      // the two highest are left out.
      for (int k = 0; k < 4; ++k) sizes[k] = std::max<size_t>(2, n / 4);
    }
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
      std::vector<int64_t> stock;
      // Indices wrap round a short category, and the search drops an id met twice within one tier.
      // Five monsters give positions 0 and 1, 2 and 3, 4 and 0, 1 and 2. The test on n prevents a
      // modulo by zero and leaves the tier empty.
      for (size_t i = 0; i < sizes[k] && n > 0; ++i) {
        int64_t id = list[(at + i) % n];
        if (std::find(stock.begin(), stock.end(), id) == stock.end()) stock.push_back(id);
      }
      at += sizes[k];
      libs[groupStart[g] + k] = {std::string(kCategoryName[cat]) + "系" + "第" + N(k + 1) + "阶", stock};
    }
  }
  // Single-monster libraries: distinct species of quality 4 and up.
  std::vector<int64_t> high;
  for (int q = 4; q <= 6; ++q)
    for (int64_t id : byQuality[q]) high.push_back(id);
  // Shuffled once and then dealt in turn, so no species repeats until the list runs out; with
  // fewer than 32 the modulo starts again from the front. If there are none at all, id 10001 is
  // used.
  Shuffle(rng, high);
  size_t next = 0;
  for (int id = 37; id <= 113; ++id) {
    if (!SingleLibrary(id)) continue;
    int64_t m = high.empty() ? 10001 : high[next++ % high.size()];
    libs[id] = {"单体召唤", {m}};
  }
  libs[47] = {"活动第1档", take(byQuality[3], 12)};
  libs[48] = {"活动第2档", take(byQuality[4], 10)};
  libs[49] = {"活动第3档", take(byQuality[5], 6)};
  libs[50] = {"活动第4档", take(byQuality[6], 4)};
  libs[68] = {"首次召唤", take(byQuality[4], 5)};
  libs[69] = {"活动基础池", take(byQuality[2], 15)};
  libs[70] = {"幸运召唤池", take(byQuality[3], 8)};
  // Libraries 103 to 108 hold variants one quality above their base, capped at 6. Library 103
  // takes variants of quality 2 species, while 106, 107 and 108 all draw from those of quality 5
  // and 6, each with its own random choice. Without a matching variant the plain species of that
  // quality fill in.
  for (int q = 3; q <= 8; ++q) {
    std::vector<int64_t> pool;
    for (int64_t id : variants) {
      int base = 0;
      for (const Species& s : species)
        if (s.id == id - 1000) base = s.quality;
      if (std::min(6, base + 1) == std::min(6, q)) pool.push_back(id);
    }
    if (pool.empty()) pool = byQuality[std::min(6, q)];
    libs[100 + q] = {"真身" + std::string(kQualityMark[std::min(6, q) - 1]), take(pool, 8)};
  }
  // The map iterates by ascending id, so the rows come out in id order although the libraries were
  // built out of order.
  for (const auto& [id, v] : libs) {
    Row r;
    r.Set("ID", N(id));
    // Category is 0 for the quality pools, 2 for the category tiers, 1 for single monsters and 3
    // for the rest, such as 47 or 103. Row 113 goes without the column, and the check expects
    // exactly that.
    if (id != 113) r.Set("Category", id <= 8 ? "0" : id <= 36 ? "2" : SingleLibrary(id) ? "1" : "3");
    r.Set("Mark", v.first);
    r.Set("stock", Join(v.second));
    lib.rows.push_back(std::move(r));
  }

  for (const GachaRow& g : GachaRows())
    Add(gacha, {{"ID", N(g.id)}, {"Gachapond", N(g.pond)}, {"ChargeAmount", N(g.amount)}, {"StartNum", N(g.start)},
                {"EndNum", N(g.end)}, {"Bonus", N(g.bonus)}, {"Library", g.library}, {"weight", g.weight}});

  // These sizes appear again in CheckSummonTables, with the fourth box's 4 added; change both.
  const int chestSize[3] = {8, 8, 11};
  const char* chestMark[4] = {"初级魔盒", "中级魔盒", "高级魔盒", "水晶魔盒"};
  for (int b = 0; b < 3; ++b) {
    std::vector<int64_t> stones;
    for (int64_t s = 4001; s <= 4018; ++s) stones.push_back(s);
    std::vector<int64_t> pick = take(stones, static_cast<size_t>(chestSize[b]));
    std::vector<std::string> pairs;
    // The count scales with the box, so box 603 gives multiples of 3 from 3 to 15. The stones are
    // distinct because take picks from a list without repeats.
    for (int64_t s : pick) pairs.push_back(N(s) + ":" + N(rng.Range(1, 5) * (b + 1)));
    Add(chest, {{"ID", N(601 + b)}, {"Mark", chestMark[b]}, {"stock", Join(pairs)}});
  }
  Add(chest, {{"ID", "604"}, {"Mark", chestMark[3]}, {"stock", "4014:1;4015:1;4016:1;4017:1"}});

  for (int k = 1; k <= 10; ++k) Add(leader, {{"ItemId", "1056"}, {"Num", N(k)}, {"skillId", N(kLeaderSkill[k - 1])}});
}

// Scroll and pool rows are compared with the same functions that generated them, so a changed rule
// moves both sides at once. Libraries and boxes hold random picks and are tested by size, range
// and distinct entries instead.
void CheckSummonTables(const TableSet& t, Violations& v) {
  Check c(t, v);
  const Table* reel = c.Tab("Excel_Reel");
  const Table* lib = c.Tab("Excel_Gacha_Library");

  if (reel) {
    std::vector<ReelRow> want = ReelRows();
    if (reel->rows.size() != want.size()) c.Fail("Excel_Reel", "row count differs from the scroll rules");
    for (size_t i = 0; i < reel->rows.size() && i < want.size(); ++i) {
      const Row& r = reel->rows[i];
      c.Columns(*reel, r, {"ID", "Library", "Weight"});
      c.Is(*reel, r, "ID", N(want[i].id));
      c.Is(*reel, r, "Library", want[i].library);
      c.Is(*reel, r, "Weight", want[i].weight);
      std::vector<int64_t> ids, w;
      // The lookup is skipped when the library table is null; otherwise each scroll would add a
      // report for each of its libraries.
      if (c.Pair(*reel, r, "Library", "Weight", ids, w) && lib)
        for (int64_t id : ids)
          if (!c.Has("Excel_Gacha_Library", N(id))) c.Fail(Check::Where(*reel, r), "library " + N(id) + " not in Excel_Gacha_Library");
      c.Item(Check::Where(*reel, r), want[i].id);
    }
  }

  if (lib) {
    for (const Row& r : lib->rows) {
      std::string w = Check::Where(*lib, r);
      int64_t id = 0;
      // The range test has to pass before id is used to index kQualityPoolSize below.
      if (!c.Int(*lib, r, "ID", 1, 113, &id)) continue;
      c.Columns(*lib, r, id == 113 ? std::vector<std::string>{"ID", "Mark", "stock"}
                                    : std::vector<std::string>{"ID", "Category", "Mark", "stock"});
      if (id <= 8) c.Is(*lib, r, "Category", "0");
      if (id == 9 || id == 10) c.Is(*lib, r, "Category", "2");
      std::vector<int64_t> stock;
      if (!c.Nums(*lib, r, "stock", stock)) continue;
      if (stock.empty()) c.Fail(w, "empty library");
      std::set<int64_t> distinct(stock.begin(), stock.end());
      if (distinct.size() != stock.size()) c.Fail(w, "a monster listed twice");
      for (int64_t m : stock) c.Monster(w, m);
      if (id <= 8 && static_cast<int>(stock.size()) != kQualityPoolSize[id - 1])
        c.Fail(w, "holds " + N(static_cast<int64_t>(stock.size())) + " monsters, expected " + N(kQualityPoolSize[id - 1]));
      if (id == 9 || id == 10) {
        if (static_cast<int>(stock.size()) != (id == 9 ? 8 : 4)) c.Fail(w, "wrong number of monsters");
        std::set<std::string> cats;
        // Monsters without an Excel_role row are left out of the category comparison; they have
        // already been through c.Monster above.
        for (int64_t m : stock)
          if (const Row* role = c.Find("Excel_role", N(m))) cats.insert(c.Get(*role, "Category"));
        if (cats.size() > 1) c.Fail(w, "monsters of more than one category");
      }
      // Looks for the separator in the raw text, so even a trailing semicolon counts as a list.
      if (SingleLibrary(static_cast<int>(id)) && c.Get(r, "stock").find(';') != std::string::npos)
        c.Fail(w, "a single-monster library holds a list");
    }
    // Ids 71 to 102 may be absent, since the generator writes no libraries there.
    for (int id = 1; id <= 113; ++id)
      if ((id <= 70 || id >= 103) && !c.Has("Excel_Gacha_Library", N(id))) c.Fail("Excel_Gacha_Library", "library " + N(id) + " missing");
  }

  if (const Table* tab = c.Tab("Excel_Gacha")) {
    std::vector<GachaRow> want = GachaRows();
    // Rows are matched to the rules by position, and the double bound keeps both lists in range
    // when their lengths differ.
    for (size_t i = 0; i < tab->rows.size() && i < want.size(); ++i) {
      const Row& r = tab->rows[i];
      const GachaRow& g = want[i];
      c.Columns(*tab, r, {"ID", "Gachapond", "ChargeAmount", "StartNum", "EndNum", "Bonus", "Library", "weight"});
      c.Is(*tab, r, "Gachapond", N(g.pond));
      c.Is(*tab, r, "ChargeAmount", N(g.amount));
      c.Is(*tab, r, "StartNum", N(g.start));
      c.Is(*tab, r, "EndNum", N(g.end));
      c.Is(*tab, r, "Bonus", N(g.bonus));
      c.Is(*tab, r, "Library", g.library);
      std::vector<int64_t> ids, w;
      if (c.Pair(*tab, r, "Library", "weight", ids, w) && lib)
        for (int64_t id : ids)
          if (!c.Has("Excel_Gacha_Library", N(id))) c.Fail(Check::Where(*tab, r), "library " + N(id) + " not in Excel_Gacha_Library");
    }
  }

  if (const Table* tab = c.Tab("Excel_Chest_Library")) {
    const size_t sizes[4] = {8, 8, 11, 4};
    for (size_t i = 0; i < tab->rows.size() && i < 4; ++i) {
      const Row& r = tab->rows[i];
      std::string w = Check::Where(*tab, r);
      c.Columns(*tab, r, {"ID", "Mark", "stock"});
      std::vector<std::string> pairs = Split(c.Get(r, "stock"));
      if (pairs.size() != sizes[i]) c.Fail(w, "holds " + N(static_cast<int64_t>(pairs.size())) + " items, expected " + N(static_cast<int64_t>(sizes[i])));
      for (const std::string& p : pairs) {
        size_t colon = p.find(':');
        int64_t id = 0, n = 0;
        // An entry such as "4003:4" must split into two integers with a positive count. Testing
        // for the colon first matters, because the substr calls rely on its position.
        if (colon == std::string::npos || !ParseInt(p.substr(0, colon), id) || !ParseInt(p.substr(colon + 1), n) || n <= 0) {
          c.Fail(w, "entry \"" + p + "\" is not item:count");
          continue;
        }
        if (id < 4001 || id > 4018) c.Fail(w, "item " + N(id) + " outside the stone range");
        c.Item(w, id);
      }
    }
    // The exact size test guards the index 3 and ties the fixed stock string to the last of four
    // boxes.
    if (tab->rows.size() == 4) c.Is(*tab, tab->rows[3], "stock", "4014:1;4015:1;4016:1;4017:1");
  }

  // The bound of 10 matches the length of kLeaderSkill, which is read by row position.
  if (const Table* tab = c.Tab("Excel_LeaderSkill"))
    for (size_t i = 0; i < tab->rows.size() && i < 10; ++i) {
      const Row& r = tab->rows[i];
      c.Columns(*tab, r, {"ItemId", "Num", "skillId"});
      c.Is(*tab, r, "ItemId", "1056");
      c.Is(*tab, r, "skillId", N(kLeaderSkill[i]));
      if (!c.HasOrAbsent("Excel_skill", N(kLeaderSkill[i]))) c.Fail(Check::Where(*tab, r), "skill " + N(kLeaderSkill[i]) + " not in Excel_skill");
    }
}

}  // namespace tablegen
