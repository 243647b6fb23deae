// Shops, black market and recharge: the diamond shop, the medal shop, the
// market offers with the day, week and first-week configurations that put
// them on sale, the recharge packs and the month card's daily reward.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

using content::N;

// One offer of the diamond shop: num pieces of item for cost units of currency 300. The currency
// is not stored here because the generator writes it as a constant for the whole shop.
struct ShopOffer {
  int64_t item, num, cost;
  const char* details;
};

// An offer's Id is its position plus one, so inserting in the middle renumbers the ones behind it.
// The check looks entries up as kRmbShop[id - 1] with the literal bound 10, which has to follow
// the array's size. An item may appear once.
constexpr ShopOffer kRmbShop[] = {
    {500, 1, 8, "香喷喷的饭团，食用后恢复5点体力"},
    {650, 1, 40, "摄魂妖，可立即完成一次灵魂收集"},
    {670, 1, 30, "提升挂机掉落的收益上限"},
    {660, 5, 100, "提升体力上限"},
    {601, 1, 5, "普通的魂匣，打开可获得随机奖励"},
    {602, 1, 10, "精致的魂匣，打开可获得随机奖励"},
    {603, 1, 50, "华丽的魂匣，打开可获得珍贵奖励"},
    {801, 1, 15, "爬塔券，可在妖塔中进行一次快速探索"},
    {690, 5, 50, "提升可拥有的妖怪数量上限"},
    {5001, 1, 50, "黑市中通用的兑换道具"},
};

// An offer costs two currencies at once: medals of item 700, plus price units of the currency
// whose id is coin. The first entry becomes CostCoin "700;400" with CostNum "6000;36000".
struct PvpOffer {
  int64_t item, medals, coin, price;
  const char* details;
};

// Position plus one is the Id here too, and the check's literal 16 has to match the number of
// entries.
constexpr PvpOffer kPvpShop[] = {
    {3061, 6000, 400, 36000, "稀有妖怪召唤卷轴，必定召唤出卷轴上的妖怪"},
    {3062, 6000, 400, 36000, "稀有妖怪召唤卷轴，必定召唤出卷轴上的妖怪"},
    {3063, 4000, 400, 18000, "稀有妖怪召唤卷轴，必定召唤出卷轴上的妖怪"},
    {3064, 4000, 400, 18000, "稀有妖怪召唤卷轴，必定召唤出卷轴上的妖怪"},
    {3043, 2400, 400, 4500, "高级召唤卷轴，有机会召唤出金色妖怪"},
    {3042, 600, 400, 350, "中级召唤卷轴，有机会召唤出紫色妖怪"},
    {3041, 120, 400, 80, "初级召唤卷轴，可召唤一只随机妖怪"},
    {650, 20, 200, 44000, "摄魂妖，可立即完成一次灵魂收集"},
    {4018, 120, 200, 88000, "魔晶，妖怪升阶必不可少的材料"},
    {601, 40, 200, 880000, "普通的魂匣，打开可获得随机奖励"},
    {603, 400, 200, 880000, "华丽的魂匣，打开可获得珍贵奖励"},
    {604, 800, 200, 880000, "传说中的魂匣，打开可获得极其珍贵的奖励"},
    {4014, 800, 400, 100, "觉醒晶石，唤醒妖怪沉睡的妖力"},
    {4015, 800, 400, 100, "觉醒晶石，唤醒妖怪沉睡的妖力"},
    {4016, 800, 400, 100, "觉醒晶石，唤醒妖怪沉睡的妖力"},
    {4017, 800, 400, 100, "觉醒晶石，唤醒妖怪沉睡的妖力"},
};

// One recharge pack: the price, the diamonds granted, and an extra reward as id and count. The
// first pack has 0 for both, and the zeros are written to the table as they stand.
struct Charge {
  int64_t yuan, diamond, rewardId, rewardNum;
};

// In the packs with a reward, its count is ten per yuan while the diamonds rise above that rate
// with size: 98 yuan gives 1060 diamonds and 980 of item 300.
constexpr Charge kCharges[] = {
    {25, 250, 0, 0}, {6, 60, 300, 60}, {30, 300, 300, 300}, {98, 1060, 300, 980},
    {198, 2220, 300, 1980}, {328, 3880, 300, 3280}, {648, 8100, 300, 6480},
};

// Indexed by day of the month minus one. The five offers are positional, each slot with its own id
// range: 1-5, 1-10, 6-12, 100-114 and 2010-2025. The first two ranges overlap, so one offer may
// fill both slots, as 1 does on day 2.
constexpr const char* kDayConfig[31] = {
    "3;6;8;101;2023",   "1;1;8;113;2010",  "2;9;9;108;2019",   "5;4;10;112;2024", "1;8;7;104;2020",
    "5;4;9;113;2016",   "4;1;6;106;2025",  "3;4;9;109;2018",   "5;10;11;112;2013", "4;3;10;112;2021",
    "1;7;10;104;2021",  "1;2;11;111;2012", "2;8;9;108;2023",   "4;8;6;104;2011",  "5;9;11;101;2021",
    "4;7;11;106;2021",  "4;8;11;113;2015", "3;10;8;101;2023",  "2;7;9;106;2015",  "4;4;10;105;2024",
    "4;5;6;107;2012",   "1;2;7;109;2017",  "2;5;7;112;2012",   "1;8;6;107;2019",  "3;4;12;101;2016",
    "5;8;12;114;2024",  "4;3;8;107;2023",  "5;10;9;105;2025",  "2;2;12;104;2023", "1;2;7;106;2015",
    "5;9;8;100;2020",
};

// Offer 1000 opens all three weeks, which is why GenMarket gives it a fixed reward. 2002 and 2003
// lie below the daily slot's range and so appear in weekly sets without colliding with a day.
constexpr const char* kWeekConfig[3] = {"1000;1007;1004;1005", "1000;1006;1014;2003", "1000;1017;2002;1011"};
// Start and end as year, month, day digits, so the dates compare correctly as plain integers. Each
// end equals the following start, leaving no gap between the weeks.
constexpr const char* kWeekDates[3][2] = {{"20160516", "20160523"}, {"20160523", "20160530"}, {"20160530", "20160606"}};
constexpr const char* kFirstWeek = "3000;3001;3002;3003;3004;3005;3006;3007";

// The first-week exchanges: cost ids, cost counts, reward, count.
struct Exchange {
  // costType and costNum are parallel semicolon lists. A monster counts 1 per entry, so a price of
  // two equal monsters repeats the id, as in "10001;10001" with "1;1".
  const char* costType;
  const char* costNum;
  int64_t reward, rewardNum;
};

// Feeds two tables, market offers 3000 to 3006 and Excel_Market_7Days, so an edit here changes
// both and they cannot drift apart.
constexpr Exchange kSevenDays[7] = {
    {"4001;200", "100;200000", 400, 30},
    {"4002;200", "100;200000", 400, 50},
    {"4003;200", "100;200000", 400, 80},
    {"10001;10001;4012;4013", "1;1;8;1", 11001, 1},
    {"10002;10002;4012;4013", "1;1;10;1", 11002, 1},
    {"4012;200;400", "20;1000000;6000", 10001, 1},
    {"4013;200;400", "20;1000000;6000", 10003, 1},
};

// Monsters the market hands out and asks for: species every roster carries
// (the first ones and the tower's contract monsters).
constexpr int64_t kRewardMonsters[] = {10033, 10034, 10035, 10036, 10037, 10044, 10045, 10058, 10060,
                                       10061, 10066, 10068, 10073, 10074, 10076, 10092, 10105, 10111};
// These ids must stay above 10000, because CheckExchange recognises a monster cost by that limit
// and then applies its monster rules.
constexpr int64_t kCostMonsters[] = {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010};
// The order is significant: the first four serve as the first trait and the last four as the
// second, so the two can never be equal on one offer.
constexpr const char* kTraits[] = {"攻击强化", "防御强化", "速度强化", "暴击强化", "群体技能", "单体爆发", "治疗辅助", "控制削弱"};

// The 77 ids GenMarket is expected to write, in the same order. The blocks are listed separately
// from the generator's loops, so a new offer has to be added in both places.
std::vector<int64_t> MarketIds() {
  std::vector<int64_t> ids;
  for (int64_t i = 1; i <= 12; ++i) ids.push_back(i);
  for (int64_t i = 100; i <= 114; ++i) ids.push_back(i);
  for (int64_t i = 1000; i <= 1017; ++i) ids.push_back(i);
  for (int64_t i = 2002; i <= 2025; ++i) ids.push_back(i);
  for (int64_t i = 3000; i <= 3007; ++i) ids.push_back(i);
  return ids;
}

// K is deduced from the array, so lists can grow without touching the callers. The minus one is
// needed because Range can return its upper bound.
template <typename T, size_t K>
T Pick(Rng& rng, const T (&a)[K]) {
  return a[rng.Range(0, static_cast<int64_t>(K) - 1)];
}

// Writes one offer. The costs arrive as ready-made lists, while the reward is a single item.
// Offers that do not hand out a monster pass "0" for attack and both traits, which the check
// insists on.
void AddMarket(Table& tab, int64_t id, const std::string& costType, const std::string& costNum, int64_t reward,
               int64_t rewardNum, const std::string& attack, const std::string& cos1, const std::string& cos2,
               const std::string& note) {
  content::AddRow(tab, {{"Id", N(id)}, {"CostType", costType}, {"CostNum", costNum}, {"Reward", N(reward)},
                        {"RewardNum", N(rewardNum)}, {"Attack", attack}, {"Cos1", cos1}, {"Cos2", cos2},
                        {"ps", note}});
}

// Builds the offers block by block in ascending id. The number of draws per row varies with
// earlier results, so an edit to one block shifts the random values of all later ones. Keep draws
// in separate statements, since C++ does not fix the order in which function arguments are
// evaluated.
void GenMarket(TableSet& t, Rng& rng) {
  using content::JoinNums;
  Table& tab = content::NewTable(t, "Excel_Market", "Id", true);
  // 1-10: stones for soul stones; 11-12: tower vouchers.
  const int64_t small[5] = {50, 50, 75, 100, 150};
  // For i = 4 this gives 100 of stone 4005 and 20000 gold for 150 of item 400. The next loop
  // doubles costs and reward alike, so offer 10 pays 300 for 200 stones and 40000 gold.
  for (int64_t i = 0; i < 5; ++i)
    AddMarket(tab, i + 1, N(4001 + i) + ";200", "100;20000", 400, small[i], "0", "0", "0", "强化石换灵魂石");
  for (int64_t i = 0; i < 5; ++i)
    AddMarket(tab, i + 6, N(4001 + i) + ";200", "200;40000", 400, small[i] * 2, "0", "0", "0", "强化石换灵魂石");
  AddMarket(tab, 11, "300", "100", 801, 10, "0", "0", "0", "钻石换爬塔券");
  AddMarket(tab, 12, "5001", "2", 801, 10, "0", "0", "0", "道具换爬塔券");

  // 100-114, the day's fourth slot: gold or diamonds for growth items.
  struct Goods {
    int64_t item, lo, hi, gold;  // count range and gold price of one unit
  };
  // Fifteen entries for ids 100 to 114, one each in this order, so the loop limit and the id block
  // both depend on the count.
  const Goods goods[] = {{1001, 5, 20, 3000},  {1005, 2, 8, 12000},  {1010, 1, 3, 50000}, {2001, 5, 20, 2000},
                         {2005, 2, 8, 9000},   {2010, 1, 3, 40000},  {4008, 20, 60, 800}, {4009, 20, 60, 900},
                         {4010, 10, 40, 1500}, {4011, 10, 30, 2500}, {4018, 1, 5, 60000}, {601, 1, 3, 40000},
                         {602, 1, 2, 90000},   {650, 1, 3, 30000},   {801, 2, 6, 20000}};
  for (int64_t i = 0; i < 15; ++i) {
    const Goods& g = goods[i];
    const int64_t n = rng.Range(g.lo, g.hi);
    const bool diamonds = rng.Range(0, 3) == 0;
    // One diamond stands for 1000 gold, with a floor of 10. Multiplying before dividing matters:
    // 20 pieces at 800 gold make 16 diamonds, whereas 800 / 1000 alone would truncate to 0.
    const int64_t price = diamonds ? std::max<int64_t>(10, g.gold * n / 1000) : g.gold * n;
    AddMarket(tab, 100 + i, diamonds ? "300" : "200", N(price), g.item, n, "0", "0", "0", "每日兑换");
  }

  // 1000-1017, the weekly sets: one or two owned monsters plus stones and gold
  // for a stronger monster, shown with its power and two traits.
  for (int64_t i = 0; i < 18; ++i) {
    const int64_t id = 1000 + i;
    // Offer 1000 skips the draw entirely, so making its reward random would shift all values drawn
    // after it.
    const int64_t reward = id == 1000 ? 10036 : Pick(rng, kRewardMonsters);
    std::vector<int64_t> cost, num;
    const int64_t monsters = rng.Range(1, 2);
    for (int64_t m = 0; m < monsters; ++m) {
      // The two picks are independent and may name the same monster; the price then asks for two
      // of it, as two entries of 1.
      cost.push_back(Pick(rng, kCostMonsters));
      num.push_back(1);
    }
    // One stone entry follows, and a single-monster price is topped up with gold below, so a
    // weekly offer has three cost entries either way. cost and num are pushed in pairs to stay
    // parallel.
    cost.push_back(rng.Range(0, 1) ? 4012 : 4013);
    num.push_back(rng.Range(2, 12));
    if (monsters == 1) {
      cost.push_back(200);
      num.push_back(rng.Range(10, 50) * 10000);
    }
    // Attack runs from 3000 to 9000 in steps of 100.
    const std::string attack = N(rng.Range(30, 90) * 100);
    const std::string cos1 = kTraits[rng.Range(0, 3)];
    // One time in three there is no second trait, written as "0"; no trait is drawn in that case.
    const std::string cos2 = rng.Range(0, 2) == 0 ? "0" : kTraits[rng.Range(4, 7)];
    AddMarket(tab, id, JoinNums(cost), JoinNums(num), reward, 1, attack, cos1, cos2, "每周妖怪兑换");
  }

  // 2002-2025, the day's fifth slot and two weekly offers: props for scrolls,
  // books, crystals and boxes.
  struct PropGoods {
    int64_t item, num, props;
  };
  // Holds 15 entries to match the draw from 0 to 14 below. props is the base price, raised by up
  // to 2 per offer, and the same goods may come up under several ids.
  const PropGoods propGoods[] = {{3041, 1, 1}, {3042, 1, 2}, {3043, 1, 5}, {3044, 1, 8}, {2011, 1, 3},
                                 {2012, 1, 3}, {2013, 1, 4}, {2014, 1, 5}, {2015, 1, 6}, {1015, 1, 3},
                                 {1020, 1, 5}, {4018, 2, 2}, {604, 1, 10}, {603, 1, 4}, {650, 2, 1}};
  for (int64_t id = 2002; id <= 2025; ++id) {
    const PropGoods& g = propGoods[rng.Range(0, 14)];
    // Gives 5001 to 5010, inside the prop range CostKindOk accepts.
    const int64_t prop = 5001 + rng.Range(0, 9);
    const int64_t props = g.props + rng.Range(0, 2);
    // One offer in three also costs gold, 10000 to 100000 in steps of 10000. The gold id then has
    // to be added to both cost lists.
    if (rng.Range(0, 2) == 0) {
      AddMarket(tab, id, N(prop) + ";200", N(props) + ";" + N(rng.Range(1, 10) * 10000), g.item, g.num, "0", "0",
                "0", "道具兑换");
    } else {
      AddMarket(tab, id, N(prop), N(props), g.item, g.num, "0", "0", "0", "道具兑换");
    }
  }

  // 3000-3006 repeat the first-week exchanges so the first-week section sells
  // them; 3007 is the closing offer.
  for (int64_t i = 0; i < 7; ++i) {
    const Exchange& e = kSevenDays[i];
    // Monster rewards need an attack value and a trait, taken from the position instead of rng.
    // For i = 3, reward 11001 gets attack 4500 and the fourth trait; stones-for-item-400 rows keep
    // "0".
    const bool monster = e.reward > 10000;
    AddMarket(tab, 3000 + i, e.costType, e.costNum, e.reward, e.rewardNum, monster ? N(3000 + 500 * i) : "0",
              monster ? kTraits[i % 4] : "0", "0", "开服七日兑换");
  }
  AddMarket(tab, 3007, "5001", "6", 2015, 1, "0", "0", "0", "开服七日兑换");
}

}  // namespace

// Writes nine tables, market included. GenMarket alone uses rng here, so the constant tables
// around it can change without disturbing the random offers.
void GenShopTables(TableSet& t, Rng& rng) {
  using namespace content;
  Table& rmb = NewTable(t, "Excel_RMBShop", "Id", true);
  int64_t id = 1;
  for (const ShopOffer& o : kRmbShop) {
    AddRow(rmb, {{"Id", N(id++)}, {"Item", N(o.item)}, {"ItemNum", N(o.num)}, {"CostCoin", "300"},
                 {"CostNum", N(o.cost)}, {"ItemDetails", o.details}, {"ItemIcon", "IT_" + N(o.item)}});
  }

  Table& pvp = NewTable(t, "Excel_PvPShop", "Id", true);
  id = 1;
  for (const PvpOffer& o : kPvpShop) {
    AddRow(pvp, {{"Id", N(id++)}, {"Item", N(o.item)}, {"ItemNum", "1"}, {"CostCoin", "700;" + N(o.coin)},
                 {"CostNum", N(o.medals) + ";" + N(o.price)}, {"ItemDetails", o.details}});
  }

  GenMarket(t, rng);

  Table& day = NewTable(t, "Excel_Market_Day_Config", "Date", true);
  // Days count from 1 and the array from 0. A row for all 31 days is written, whatever the length
  // of the month.
  for (int d = 1; d <= 31; ++d) AddRow(day, {{"Date", N(d)}, {"MarketId", kDayConfig[d - 1]}});

  Table& week = NewTable(t, "Excel_Market_Week_Config", "Id", true);
  for (int w = 1; w <= 3; ++w)
    AddRow(week, {{"Id", N(w)}, {"type", "A"}, {"StartDate", kWeekDates[w - 1][0]},
                  {"EndDate", kWeekDates[w - 1][1]}, {"MarketId", kWeekConfig[w - 1]}});

  Table& first = NewTable(t, "Excel_Market_7Days_Config", "Id", true);
  // A single row names the whole first-week section; its ids are those of the 3000 block in
  // Excel_Market.
  AddRow(first, {{"Id", "1"}, {"MarketId", kFirstWeek}});

  Table& seven = NewTable(t, "Excel_Market_7Days", "Id", true);
  id = 1;
  for (const Exchange& e : kSevenDays)
    AddRow(seven, {{"Id", N(id++)}, {"CostType", e.costType}, {"CostNum", e.costNum}, {"Reward", N(e.reward)},
                   {"RewardNum", N(e.rewardNum)}});

  Table& charge = NewTable(t, "Excel_Charge_conf", "chargeID", true);
  id = 1;
  for (const Charge& c : kCharges)
    AddRow(charge, {{"chargeID", N(id++)}, {"chargeNum", N(c.yuan)}, {"diamond", N(c.diamond)},
                    {"rewardID", N(c.rewardId)}, {"rewardNum", N(c.rewardNum)}});

  // One row with four rewards in parallel lists, ending in one 650 and one 801. The check repeats
  // both strings literally, so change them together.
  Table& vip = NewTable(t, "Excel_Vip_Daily_Reward", "ID", true);
  AddRow(vip, {{"ID", "1"}, {"Reward", "300;400;650;801"}, {"RewardNum", "60;300;1;1"}});
}

namespace {

// A market cost entry: a currency, a stone, a prop or a monster.
bool CostKindOk(int64_t id) {
  // Gold, diamonds and item 400 are single ids, while stones and props are ranges. Ids in the
  // gaps, such as 801, are rejected, and so is 10000 itself.
  return id == 200 || id == 300 || id == 400 || (id >= 4001 && id <= 4020) || (id >= 5001 && id <= 5050) ||
         id > 10000;
}

// The rules shared by the market offers and the first-week table: one to four costs, one reward,
// and the limits on monster costs.
void CheckExchange(content::Checker& c, const Table& tab, const Row& r) {
  using namespace content;
  const std::string where = Checker::Where(tab, r);
  c.Pair(tab, r, "CostType", "CostNum", 1, 4);
  c.Pair(tab, r, "Reward", "RewardNum", 1, 1);
  auto ids = Split(CellOr(r, "CostType"));
  auto nums = Split(CellOr(r, "CostNum"));
  int monsters = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    int64_t id = 0;
    // An entry that is not a number is skipped here because it has no id to classify.
    if (!ParseInt(ids[i], id)) continue;
    if (!CostKindOk(id)) c.Fail(where, "cost " + ids[i] + " is no currency, stone, prop or monster");
    if (id > 10000) {
      ++monsters;
      // The lists may differ in length in a broken row, so the index is tested before nums is
      // read.
      if (i < nums.size() && nums[i] != "1") c.Fail(where, "a monster cost counts 1");
    }
  }
  // Counts entries, not distinct ids: "10001;10001;4012;4013" holds two monsters and just passes.
  if (monsters > 2) c.Fail(where, "more than two monster costs");
}

}  // namespace

// Checks fixed rows against the constants above and drawn rows against ranges and rules. The
// market comes before the configurations because they are resolved against it.
void CheckShopTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);

  if (const Table* rmb = c.Expect("Excel_RMBShop", "Id", true)) {
    c.ExpectKeys(*rmb, KeyRange(1, 10));
    std::set<std::string> items;
    for (const Row& r : rmb->rows) {
      int64_t id = 0;
      ParseInt(CellOr(r, "Id"), id);
      // The id comes from the table, so it is bounded before it serves as an index. The checks
      // after this block apply to rows with unexpected ids as well.
      if (id >= 1 && id <= 10) {
        const ShopOffer& o = kRmbShop[id - 1];
        c.Is(*rmb, r, "Item", N(o.item));
        c.Is(*rmb, r, "ItemNum", N(o.num));
        c.Is(*rmb, r, "CostNum", N(o.cost));
      }
      c.Is(*rmb, r, "CostCoin", "300");
      c.Text(*rmb, r, "ItemDetails");
      c.Ref(Checker::Where(*rmb, r), CellOr(r, "Item"));
      // insert reports false in second when the item is already in the set, which marks the later
      // of two equal rows.
      if (!items.insert(CellOr(r, "Item")).second) c.Fail(Checker::Where(*rmb, r), "item sold twice");
    }
  }

  if (const Table* pvp = c.Expect("Excel_PvPShop", "Id", true)) {
    c.ExpectKeys(*pvp, KeyRange(1, 16));
    for (const Row& r : pvp->rows) {
      int64_t id = 0;
      ParseInt(CellOr(r, "Id"), id);
      if (id >= 1 && id <= 16) {
        const PvpOffer& o = kPvpShop[id - 1];
        c.Is(*pvp, r, "Item", N(o.item));
        c.Is(*pvp, r, "CostCoin", "700;" + N(o.coin));
        c.Is(*pvp, r, "CostNum", N(o.medals) + ";" + N(o.price));
      }
      c.Is(*pvp, r, "ItemNum", "1");
      c.Text(*pvp, r, "ItemDetails");
      c.Ref(Checker::Where(*pvp, r), CellOr(r, "Item"));
    }
  }

  // Kept outside the if because the offers lambda needs the pointer later, including the case
  // where it is null.
  const Table* market = c.Expect("Excel_Market", "Id", true);
  if (market) {
    c.ExpectKeys(*market, MarketIds());
    for (const Row& r : market->rows) {
      CheckExchange(c, *market, r);
      int64_t reward = 0;
      ParseInt(CellOr(r, "Reward"), reward);
      c.Int(*market, r, "Attack", 0, 1000000);
      // The counterpart of the "0" arguments to AddMarket: a reward below 10000 is no monster and
      // must show no power or traits.
      if (reward < 10000) {
        c.Is(*market, r, "Attack", "0");
        c.Is(*market, r, "Cos1", "0");
        c.Is(*market, r, "Cos2", "0");
      }
    }
    struct Fixed {
      const char* id;
      const char* costType;
      const char* costNum;
      const char* reward;
      const char* num;
    };
    // Samples of the offers that involve no draw. For the stone exchanges these are the first and
    // last of each batch, which pins the id step, the amounts and the doubling.
    const Fixed fixed[] = {
        {"1", "4001;200", "100;20000", "400", "50"},  {"5", "4005;200", "100;20000", "400", "150"},
        {"6", "4001;200", "200;40000", "400", "100"}, {"10", "4005;200", "200;40000", "400", "300"},
        {"11", "300", "100", "801", "10"},            {"12", "5001", "2", "801", "10"},
        {"3007", "5001", "6", "2015", "1"},
    };
    for (const Fixed& f : fixed) {
      const Row* r = FindRow(*market, f.id);
      // An absent id is left to the ExpectKeys call above, so a missing row does not produce four
      // more messages.
      if (!r) continue;
      c.Is(*market, *r, "CostType", f.costType);
      c.Is(*market, *r, "CostNum", f.costNum);
      c.Is(*market, *r, "Reward", f.reward);
      c.Is(*market, *r, "RewardNum", f.num);
    }
  }
  // Every offer a configuration names must exist, or the market list stops.
  auto offers = [&](const Table& tab, const Row& r) {
    // Without a market there is nothing to resolve, and the empty list makes the day rows report
    // "needs five offers" too. The type is spelled out because both returns of the lambda must
    // deduce to the same one.
    if (!market) return std::vector<std::string>();
    auto ids = Split(CellOr(r, "MarketId"));
    for (const auto& id : ids)
      if (!FindRow(*market, id)) c.Fail(Checker::Where(tab, r), "offer " + id + " not in Excel_Market");
    return ids;
  };

  if (const Table* day = c.Expect("Excel_Market_Day_Config", "Date", true)) {
    c.ExpectKeys(*day, KeyRange(1, 31));
    // Inclusive id limits per slot, in the order of the list. Day 1, "3;6;8;101;2023", fits them;
    // swapping its first two offers would fail because 6 exceeds 5.
    const int64_t lo[5] = {1, 1, 6, 100, 2010}, hi[5] = {5, 10, 12, 114, 2025};
    for (const Row& r : day->rows) {
      int64_t d = 0;
      ParseInt(CellOr(r, "Date"), d);
      if (d >= 1 && d <= 31) c.Is(*day, r, "MarketId", kDayConfig[d - 1]);
      auto ids = offers(*day, r);
      // The loop below indexes exactly five entries, so a row of another length is reported and
      // left here.
      if (ids.size() != 5) {
        c.Fail(Checker::Where(*day, r), "needs five offers");
        continue;
      }
      for (int i = 0; i < 5; ++i) {
        int64_t n = 0;
        if (!ParseInt(ids[i], n) || n < lo[i] || n > hi[i])
          c.Fail(Checker::Where(*day, r), "offer " + ids[i] + " outside its slot's range");
      }
    }
  }
  if (const Table* week = c.Expect("Excel_Market_Week_Config", "Id", true)) {
    c.ExpectKeys(*week, KeyRange(1, 3));
    for (const Row& r : week->rows) {
      int64_t w = 0;
      ParseInt(CellOr(r, "Id"), w);
      if (w >= 1 && w <= 3) c.Is(*week, r, "MarketId", kWeekConfig[w - 1]);
      c.Is(*week, r, "type", "A");
      // Dates compare as eight-digit integers, and the end must be strictly later than the start.
      // The check does not hold them to kWeekDates, only to a plausible period.
      int64_t s = 0, e = 0;
      if (!ParseInt(CellOr(r, "StartDate"), s) || !ParseInt(CellOr(r, "EndDate"), e) || s < 20000101 ||
          e <= s || e > 99991231)
        c.Fail(Checker::Where(*week, r), "bad period");
      // Called for the failures it reports; a weekly set has no slot ranges, so the returned ids
      // are not needed.
      offers(*week, r);
    }
  }
  if (const Table* first = c.Expect("Excel_Market_7Days_Config", "Id", true)) {
    c.ExpectKeys(*first, {1});
    for (const Row& r : first->rows) {
      c.Is(*first, r, "MarketId", kFirstWeek);
      offers(*first, r);
    }
  }
  if (const Table* seven = c.Expect("Excel_Market_7Days", "Id", true)) {
    c.ExpectKeys(*seven, KeyRange(1, 7));
    for (const Row& r : seven->rows) {
      int64_t id = 0;
      ParseInt(CellOr(r, "Id"), id);
      if (id >= 1 && id <= 7) {
        const Exchange& e = kSevenDays[id - 1];
        c.Is(*seven, r, "CostType", e.costType);
        c.Is(*seven, r, "CostNum", e.costNum);
        c.Is(*seven, r, "Reward", N(e.reward));
        c.Is(*seven, r, "RewardNum", N(e.rewardNum));
      }
      // Applied on top of the exact comparison, so a rule-breaking entry in kSevenDays is caught
      // even though the table matches it.
      CheckExchange(c, *seven, r);
    }
  }
  if (const Table* charge = c.Expect("Excel_Charge_conf", "chargeID", true)) {
    c.ExpectKeys(*charge, KeyRange(1, 7));
    for (const Row& r : charge->rows) {
      int64_t id = 0;
      ParseInt(CellOr(r, "chargeID"), id);
      // Rows with other ids have no pack to compare with, and the index below would leave the
      // array.
      if (id < 1 || id > 7) continue;
      const Charge& k = kCharges[id - 1];
      c.Is(*charge, r, "chargeNum", N(k.yuan));
      c.Is(*charge, r, "diamond", N(k.diamond));
      c.Is(*charge, r, "rewardID", N(k.rewardId));
      c.Is(*charge, r, "rewardNum", N(k.rewardNum));
    }
  }
  if (const Table* vip = c.Expect("Excel_Vip_Daily_Reward", "ID", true)) {
    c.ExpectKeys(*vip, {1});
    for (const Row& r : vip->rows) {
      c.Is(*vip, r, "Reward", "300;400;650;801");
      c.Is(*vip, r, "RewardNum", "60;300;1;1");
      // The last two arguments fix the number of rewards at exactly four, matching the literal
      // lists above.
      c.Pair(*vip, r, "Reward", "RewardNum", 4, 4);
    }
  }
}

}  // namespace tablegen
