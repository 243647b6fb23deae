// Goals the player is rewarded for: activities and their tiers (with the
// first-charge reward), dated recharge activities, achievements and the daily
// sign-in rewards.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

using content::JoinNums;
using content::N;

// Builds and then verifies the tables behind activities, recharge events, achievements and sign-in
// rewards. GenActivityTables walks constant arrays and numbers most rows by position, so array
// order decides ids, and a few ids carry fixed rewards. Activity tiers without a fixed reward get
// one from GenTierReward, which draws from the shared Rng; the other tables come out the same on
// every run. CheckActivityTables reads the finished tables back, compares cells with the same
// arrays and tests how the tables relate. It repeats some rewards and row counts as literals, so
// such changes must be made on both sides.
struct ActivityInfo {
  int64_t type;
  // Fills the "Type" column, while the number above fills "ActivityType". In the texts, "1" goes
  // with totals since the server opened, "2" with the current week and "3" with the first seven
  // days.
  const char* period;
  const char* bg;
  // Written to the column named "Activity"; the condition's own icon has a separate column.
  const char* icon;
  const char* conditionIcon;
  const char* title;
  const char* describe;
  const char* condition;
};

constexpr ActivityInfo kInfos[11] = {
    {1, "1", "4", "Icon_501", "IT_300", "累计消费", "开服以来累计消费钻石，达到目标即可领取丰厚奖励", "累计消费钻石"},
    {2, "2", "4", "Icon_502", "IT_3005", "召唤达人", "本周内进行钻石召唤，次数越多奖励越丰厚", "钻石召唤次数"},
    {4, "2", "4", "Icon_516", "IT_3007", "七日登录", "本周内每天登录游戏，即可领取登录奖励", "本周登录天数"},
    {5, "2", "3", "Icon_505", "IT_4018", "讨伐魔影", "本周内在妖塔中击败魔魂幻影，即可领取讨伐奖励", "击败魔魂幻影"},
    {9, "3", "5", "Icon_509", "IT_002", "排名争霸", "开服第七日结束时，排名赛名次达到要求即可获得奖励", "排名赛名次达到"},
    {10, "3", "2", "Icon_510", "IT_003", "战力冲刺", "开服七日内，出战阵容总战力达到目标即可领取奖励", "总战力达到"},
    {11, "3", "4", "Icon_511", "IT_001", "闯关先锋", "开服七日内通关指定关卡，即可领取闯关奖励", "通关关卡"},
    {12, "3", "4", "Icon_513", "IT_3004", "紫妖收集", "开服七日内拥有足够数量的紫色妖怪", "拥有紫色妖怪"},
    {13, "3", "4", "Icon_514", "IT_3005", "金妖收集", "开服七日内拥有足够数量的金色妖怪", "拥有金色妖怪"},
    {14, "3", "4", "Icon_515", "IT_3006", "闪金收藏", "开服七日内拥有足够数量的闪金妖怪", "拥有闪金妖怪"},
    {16, "1", "3", "Icon_517", "IT_3007", "累计登录", "开服以来累计登录游戏的天数，坚持就有回报", "累计登录天数"},
};

// Tier thresholds by activity type, in id order: 1-15 type 1, then the other
// types, the first-charge row (type 15) and the seven login days of type 4.
struct Ladder {
  // Matches a type in kInfos, except 15, the first charge, which has a tier but no info row.
  int64_t type;
  // Each entry becomes one row, so lengthening a list moves the ids of the ladders after it. The
  // 15 entries of type 1 make type 2 start at id 16, and all lists together give 72 rows.
  std::vector<int64_t> thresholds;
};

// Shared by generator and checker, and built once on the first call. The checker takes element 0
// to be type 1, so that ladder must stay first.
const std::vector<Ladder>& Ladders() {
  static const std::vector<Ladder> l = {
      {1, {300, 600, 1000, 2000, 5000, 8000, 15000, 25000, 45000, 70000, 110000, 170000, 250000, 350000, 500000}},
      {2, {10, 30, 50, 100, 200}},
      {5, {5, 20, 50, 100, 200}},
      {9, {1000, 500, 200, 100, 10, 1}},
      {10, {10000, 30000, 60000, 100000, 200000, 400000}},
      {11, {215, 315, 415, 515, 615, 715}},
      {12, {5, 10, 20, 30, 50}},
      {13, {1, 3, 5, 10, 20}},
      {14, {1, 2, 3, 5, 10}},
      {16, {3, 7, 15, 30, 60, 100}},
      {15, {1}},
      {4, {1, 2, 3, 4, 5, 6, 7}},
  };
  return l;
}

// Reward goods of generated tiers: id and the count at full strength.
struct Goods {
  // The strengths passed in by GenActivityTables stay below 0.6, so full is a scale to multiply,
  // not an amount a generated tier pays out.
  int64_t id, full;
};
constexpr Goods kGoods[] = {{300, 2000}, {400, 5000}, {200, 500000}, {500, 100}, {650, 10},  {801, 30},
                            {601, 20},   {602, 10},   {603, 5},      {4018, 20}, {4011, 60}, {4012, 20},
                            {4013, 10},  {1005, 10},  {2005, 10},    {3042, 3},  {3043, 2}};

// Appends three to five different goods to two parallel lists, where nums[i] is the count of
// ids[i]. Both lists must arrive empty, because the loop measures its progress by the size of ids.
void GenTierReward(Rng& rng, double strength, std::vector<int64_t>& ids, std::vector<int64_t>& nums) {
  const int64_t n = rng.Range(3, 5);
  std::set<int64_t> used;
  // Ends because kGoods holds 17 different ids and at most five are wanted; the table must never
  // shrink below that.
  while (static_cast<int64_t>(ids.size()) < n) {
    const Goods& g = kGoods[rng.Range(0, static_cast<int64_t>(sizeof kGoods / sizeof kGoods[0]) - 1)];
    // A repeated id is dropped and drawn again, so the number of Rng draws differs from tier to
    // tier.
    if (!used.insert(g.id).second) continue;
    int64_t count = static_cast<int64_t>(static_cast<double>(g.full) * strength);
    // Counts from 100 up are cut to a multiple of ten: 2000 at strength 0.0625 gives 125, stored
    // as 120.
    if (count >= 100) count = count / 10 * 10;
    ids.push_back(g.id);
    // Truncation can reach zero for scarce goods, such as 2 at strength 0.0625, so one piece is
    // the minimum.
    nums.push_back(count < 1 ? 1 : count);
  }
}

struct ChargeTier {
  // Becomes the tier's CompltCondition.
  int64_t yuan;
  // Pairs with num entry by entry: "300;801" with "30;5" grants 30 of item 300 and 5 of item 801.
  // Both lists need the same length.
  const char* reward;
  const char* num;
};
constexpr ChargeTier kChargeTiers[11] = {
    {6, "300;801", "30;5"},          {30, "300;801;4018", "60;10;5"},   {98, "300;801;5003", "120;20;1"},
    {168, "300;5003;400", "240;1;500"}, {328, "300;5003;3048", "480;1;1"}, {498, "300;5003;400", "960;1;1500"},
    {648, "300;5003;3049", "1200;1;1"}, {188, "300;601", "188;20"},      {388, "300;602", "388;20"},
    {888, "300;603", "888;10"},      {1888, "300;604", "1888;10"},
};

struct ChargeAct {
  // "1" selects the daily texts in GenActivityTables, and any other value the accumulated ones.
  const char* typeId;
  // Row ids of Excel_Act_charge_lib, which are one-based positions in kChargeTiers. Ids 1 to 7 are
  // the tiers from 6 to 648 yuan, 8 to 11 those from 188 to 1888.
  const char* lib;
  const char* bg;
  // Year, month and day as digits, so comparing two dates as integers also puts them in calendar
  // order.
  const char* start;
  const char* end;
};
// Two weeks: a daily and an accumulated activity each.
constexpr ChargeAct kChargeActs[4] = {
    {"1", "1;2;3;4;5;6;7", "3", "20160513", "20160520"},
    {"2", "8;9;10;11", "2", "20160513", "20160520"},
    {"1", "1;2;3;4;5;6;7", "3", "20160520", "20160527"},
    {"2", "8;9;10;11", "2", "20160520", "20160527"},
};

struct TaskInfo {
  int64_t type;
  const char* detail;
  // Not written to Excel_AchievementInfo; it forms the first part of each achievement's name.
  const char* name;
};
constexpr TaskInfo kTasks[7] = {
    {1, "累计爬塔", "登塔"},          {4, "排名赛名次达到", "争锋"}, {9, "累计获得妖怪", "收妖"},
    {11, "累计强化妖怪", "强化"},     {12, "图鉴点亮", "图鉴"},      {14, "累计合成妖怪", "合成"},
    {18, "主角宝具强化至", "宝具"},
};

struct Achievement {
  // Entries of one type must stay adjacent and get harder. For type 4 the need is a ranking place,
  // so it falls from 1500 to 1 while the other types rise.
  int64_t type, need, reward, num;
};
constexpr Achievement kAchievements[34] = {
    {1, 32, 300, 50},      {1, 100, 300, 100},    {1, 500, 300, 200},     {1, 1200, 4906, 1},
    {11, 65, 400, 100},    {11, 300, 400, 500},   {11, 5000, 400, 1000},  {11, 20000, 4907, 1},
    {14, 60, 200, 60000},  {14, 500, 200, 150000}, {14, 4000, 200, 500000}, {14, 15000, 4908, 1},
    {4, 1500, 300, 100},   {4, 1000, 300, 200},   {4, 500, 300, 200},     {4, 300, 300, 300},
    {4, 100, 300, 300},    {4, 50, 300, 400},     {4, 10, 300, 500},      {4, 1, 300, 1000},
    {12, 20, 3041, 1},     {12, 50, 3042, 1},     {12, 80, 300, 200},     {12, 120, 3043, 1},
    {12, 160, 3044, 1},    {12, 200, 4909, 1},    {9, 50, 3041, 1},       {9, 100, 3042, 1},
    {9, 300, 3042, 2},     {9, 1000, 3042, 3},    {9, 3000, 3043, 1},     {9, 6000, 3043, 2},
    {9, 12000, 3044, 1},   {18, 10, 4911, 1},
};

// Indexed by an achievement's step within its type. Type 4 has the longest run with eight tiers; a
// ninth would read past the end.
constexpr const char* kRank[8] = {"一", "二", "三", "四", "五", "六", "七", "八"};

}  // namespace

// Only the Excel_Activity part draws from rng, so edits to the other tables leave the generated
// rewards unchanged.
void GenActivityTables(TableSet& t, Rng& rng) {
  using namespace content;
  Table& info = NewTable(t, "Excel_ActivityInfo", "ActivityType", true);
  for (const ActivityInfo& a : kInfos)
    AddRow(info, {{"ActivityType", N(a.type)}, {"Type", a.period}, {"Title", a.title}, {"Describe", a.describe},
                  {"ConditionDetails", a.condition}, {"ConditionIcon", a.conditionIcon}, {"Activity", a.icon},
                  {"BGColor", a.bg}});

  Table& act = NewTable(t, "Excel_Activity", "ID", true);
  // Runs on across all ladders instead of restarting for each type, which is what gives ids 15 and
  // 72 their fixed meaning below.
  int64_t id = 1;
  for (const Ladder& l : Ladders()) {
    const size_t tiers = l.thresholds.size();
    for (size_t i = 0; i < tiers; ++i, ++id) {
      std::string reward, num;
      // Rows with a fixed reward take no Rng draws. Turning one into a generated row, or the
      // reverse, changes the rewards of the generated rows after it.
      if (id == 1) {
        reward = "4001;4018;500", num = "50;2;5";
      } else if (id == 15) {
        // Id 15 is the last tier of type 1, at 500000 diamonds. It is unrelated to activity type
        // 15, whose only row has id 65.
        reward = "4013;604;500;300;400;3069", num = "100;20;800;20000;50000;1";
      } else if (id == 72) {
        // The last row of the last ladder, the seventh login day of type 4.
        reward = "300;801;3044", num = "200;10;1";
      } else if (l.type == 15) {
        // First charge: the window shows six entries, the last a monster.
        reward = "300;4018;650;603;3043;10105", num = "300;10;5;2;1;1";
      } else {
        std::vector<int64_t> ids, nums;
        // Rises with the tier but stays below 1 because of the tiers + 1 divisor. The first of
        // five tiers gets 0.05 + 0.95 / 6, about 0.208.
        const double strength = 0.05 + 0.95 * static_cast<double>(i + 1) / static_cast<double>(tiers + 1);
        // Type 1 pays twice the rate of the others. That first tier of five, outside type 1, ends
        // at about 0.208 * 0.3 = 0.0625.
        GenTierReward(rng, l.type == 1 ? strength * 0.6 : strength * 0.3, ids, nums);
        reward = JoinNums(ids), num = JoinNums(nums);
      }
      AddRow(act, {{"ID", N(id)}, {"ActivityType", N(l.type)}, {"CompltCondition", N(l.thresholds[i])},
                   {"Reward", reward}, {"RewardNum", num}});
    }
  }

  Table& conf = NewTable(t, "Excel_Act_Charge_conf", "Id", true);
  id = 1;
  for (const ChargeAct& a : kChargeActs) {
    // Compared as a std::string because == on two const char* would compare addresses.
    const bool daily = std::string(a.typeId) == "1";
    AddRow(conf, {{"Id", N(id++)}, {"typeID", a.typeId}, {"libID", a.lib}, {"StartDate", a.start},
                  {"EndDate", a.end}, {"header", daily ? "每日充值" : "累计充值"},
                  {"ConditionDetails", daily ? "单日充值" : "活动期间累计充值"},
                  {"comments", daily ? "活动期间每天充值达到指定金额即可领取奖励，每日重置"
                                     : "活动期间累计充值达到指定金额即可领取奖励"},
                  {"ConditionIcon", "IT_Money"}, {"Activity", "Icon_518"}, {"BGColor", a.bg}});
  }

  Table& lib = NewTable(t, "Excel_Act_charge_lib", "ID", true);
  id = 1;
  for (const ChargeTier& c : kChargeTiers)
    AddRow(lib, {{"ID", N(id++)}, {"CompltCondition", N(c.yuan)}, {"Reward", c.reward}, {"RewardNum", c.num}});

  Table& tasks = NewTable(t, "Excel_AchievementInfo", "TaskType", true);
  for (const TaskInfo& k : kTasks) {
    int64_t count = 0;
    // Each match adds one, so MaxNum follows kAchievements by itself; type 4 gets 8 and type 18
    // gets 1.
    for (const Achievement& a : kAchievements) count += a.type == k.type;
    AddRow(tasks, {{"TaskType", N(k.type)}, {"Detail", k.detail}, {"MaxNum", N(count)}});
  }

  Table& ach = NewTable(t, "Excel_Achievement", "Id", true);
  id = 1;
  int64_t prevType = -1, step = 0;
  for (const Achievement& a : kAchievements) {
    // Restarts at 0 when the type changes, which numbers tiers correctly only while each type
    // forms one unbroken run.
    step = a.type == prevType ? step + 1 : 0;
    prevType = a.type;
    std::string name;
    // Joins the task's short name with the step's numeral, so the fourth entry of type 4 becomes
    // "争锋之路·四". A type absent from kTasks would leave the name empty.
    for (const TaskInfo& k : kTasks)
      if (k.type == a.type) name = std::string(k.name) + "之路·" + kRank[step];
    AddRow(ach, {{"Id", N(id++)}, {"TaskType", N(a.type)}, {"GetNum", N(a.need)}, {"Reward", N(a.reward)},
                 {"RewardNum", N(a.num)}, {"Name", name}});
  }

  Table& sign = NewTable(t, "Excel_Sign", "Date", true);
  // Covers the longest month, with the same three rewards every day.
  for (int d = 1; d <= 31; ++d)
    AddRow(sign, {{"Date", N(d)}, {"SignFR", "300"}, {"NumFR", "100"}, {"SignSR", "500"}, {"NumSR", "20"},
                  {"SignTR", "650"}, {"NumTR", "3"}});
}

void CheckActivityTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);

  // Types that have an info row, used below to test Excel_Activity in both directions: each tier
  // needs a known type, and each type needs a tier.
  std::set<std::string> types;
  if (const Table* info = c.Expect("Excel_ActivityInfo", "ActivityType", true)) {
    c.ExpectKeys(*info, {1, 2, 4, 5, 9, 10, 11, 12, 13, 14, 16});
    // Rows are compared with kInfos by position, so their order counts as well as their keys. The
    // bound of 11 keeps surplus rows from indexing past the array.
    for (size_t i = 0; i < info->rows.size() && i < 11; ++i) {
      const Row& r = info->rows[i];
      types.insert(CellOr(r, "ActivityType"));
      c.Is(*info, r, "Type", kInfos[i].period);
      c.Is(*info, r, "BGColor", kInfos[i].bg);
      c.Is(*info, r, "Activity", kInfos[i].icon);
      c.Is(*info, r, "ConditionIcon", kInfos[i].conditionIcon);
      for (const char* col : {"Title", "Describe", "ConditionDetails"}) c.Text(*info, r, col);
    }
  }

  if (const Table* act = c.Expect("Excel_Activity", "ID", true)) {
    c.ExpectKeys(*act, KeyRange(1, 72));
    std::map<std::string, int> tiersOf;
    // Threshold of the previous readable row of each type, so ladders are compared only with
    // themselves.
    std::map<std::string, int64_t> last;
    bool firstCharge = false;
    for (const Row& r : act->rows) {
      const std::string where = Checker::Where(*act, r);
      const std::string type = CellOr(r, "ActivityType");
      int64_t id = 0, need = 0;
      ParseInt(CellOr(r, "ID"), id);
      // Type 15 has no info row by design and is let through by name.
      if (!types.count(type) && type != "15") c.Fail(where, "activity type " + type + " unknown");
      if (id <= 15 && type != "1") c.Fail(where, "tiers 1 to 15 belong to type 1");
      // A row with an unusable threshold skips the order, count and reward tests, so it can also
      // cause a report that its type has no tier.
      if (!c.Int(*act, r, "CompltCondition", 1, 100000000, &need)) continue;
      // Type 11 thresholds are stage ids, such as 215, not amounts, so they must also pass the
      // stage test.
      if (type == "11") c.Stage(where, N(need));
      // Ladders rise with the id, except the ranking places, which fall.
      if (last.count(type) && (type == "9" ? need >= last[type] : need <= last[type]))
        c.Fail(where, "threshold out of order within its type");
      last[type] = need;
      ++tiersOf[type];
      // The first row of type 15 must list exactly six rewards to fill its window; other rows may
      // have three to six.
      if (type == "15" && !firstCharge) {
        firstCharge = true;
        c.Pair(*act, r, "Reward", "RewardNum", 6, 6);
      } else {
        c.Pair(*act, r, "Reward", "RewardNum", 3, 6);
      }
    }
    for (const auto& ty : types)
      if (!tiersOf.count(ty)) c.Fail("Excel_Activity", "activity type " + ty + " has no tier");
    // Tested separately because type 15 is not in types, so the loop above cannot notice that it
    // is absent.
    if (!firstCharge) c.Fail("Excel_Activity", "no first-charge row");
    const Row* r1 = FindRow(*act, "1");
    const Row* r15 = FindRow(*act, "15");
    const Row* r72 = FindRow(*act, "72");
    if (r1) c.Is(*act, *r1, "Reward", "4001;4018;500"), c.Is(*act, *r1, "RewardNum", "50;2;5");
    if (r15) c.Is(*act, *r15, "Reward", "4013;604;500;300;400;3069"),
        c.Is(*act, *r15, "RewardNum", "100;20;800;20000;50000;1");
    if (r72) c.Is(*act, *r72, "ActivityType", "4"), c.Is(*act, *r72, "CompltCondition", "7"),
        c.Is(*act, *r72, "Reward", "300;801;3044"), c.Is(*act, *r72, "RewardNum", "200;10;1");
    // Only type 1 is compared value by value; the remaining ladders are mostly held to their order
    // alone.
    const std::vector<int64_t>& ladder = Ladders()[0].thresholds;
    for (size_t i = 0; i < ladder.size(); ++i)
      if (const Row* r = FindRow(*act, N(static_cast<int64_t>(i) + 1))) c.Is(*act, *r, "CompltCondition", N(ladder[i]));
  }

  // Declared outside the if because the recharge activities below look up their tiers in it.
  const Table* lib = c.Expect("Excel_Act_charge_lib", "ID", true);
  if (lib) {
    c.ExpectKeys(*lib, KeyRange(1, 11));
    for (size_t i = 0; i < lib->rows.size() && i < 11; ++i) {
      const Row& r = lib->rows[i];
      c.Is(*lib, r, "CompltCondition", N(kChargeTiers[i].yuan));
      c.Is(*lib, r, "Reward", kChargeTiers[i].reward);
      c.Is(*lib, r, "RewardNum", kChargeTiers[i].num);
      c.Pair(*lib, r, "Reward", "RewardNum", 1, 6);
    }
  }
  if (const Table* conf = c.Expect("Excel_Act_Charge_conf", "Id", true)) {
    c.ExpectKeys(*conf, KeyRange(1, 4));
    // Remembers the tier list last seen for each type, so the second week's rows are compared with
    // the first week's.
    std::map<std::string, std::string> libOfType;
    for (size_t i = 0; i < conf->rows.size() && i < 4; ++i) {
      const Row& r = conf->rows[i];
      const std::string where = Checker::Where(*conf, r);
      c.Is(*conf, r, "typeID", kChargeActs[i].typeId);
      c.Is(*conf, r, "libID", kChargeActs[i].lib);
      c.Is(*conf, r, "BGColor", kChargeActs[i].bg);
      c.Is(*conf, r, "ConditionIcon", "IT_Money");
      c.Is(*conf, r, "Activity", "Icon_518");
      for (const char* col : {"header", "ConditionDetails", "comments"}) c.Text(*conf, r, col);
      // The screens fetch a tier list by taking the type as the row key, so
      // rows of one type must share their list.
      const std::string type = CellOr(r, "typeID");
      if (libOfType.count(type) && libOfType[type] != CellOr(r, "libID")) c.Fail(where, "libID differs within its type");
      libOfType[type] = CellOr(r, "libID");
      // Without the tier table each lookup would be pointless, so the references are tested only
      // when it was found.
      if (lib)
        for (const auto& id : Split(CellOr(r, "libID")))
          if (!FindRow(*lib, id)) c.Fail(where, "tier " + id + " not in Excel_Act_charge_lib");
      int64_t s = 0, e = 0;
      // The comparison runs only after both dates parse. Equal dates fail too, so a period must
      // span at least one day.
      if (!ParseInt(CellOr(r, "StartDate"), s) || !ParseInt(CellOr(r, "EndDate"), e) || e <= s)
        c.Fail(where, "bad period");
    }
    // The indexes below reach 3, so the week tests need exactly four rows.
    if (conf->rows.size() == 4) {
      // The second week starts on the day the first ends; each week's two rows share their dates.
      const auto& rs = conf->rows;
      if (CellOr(rs[2], "StartDate") != CellOr(rs[0], "EndDate")) c.Fail("Excel_Act_Charge_conf", "row 3 does not follow row 1");
      // Compares rows 0 with 1 and 2 with 3, the daily and accumulated activity of each week.
      for (int i : {0, 2})
        if (CellOr(rs[i], "StartDate") != CellOr(rs[i + 1], "StartDate") ||
            CellOr(rs[i], "EndDate") != CellOr(rs[i + 1], "EndDate"))
          c.Fail("Excel_Act_Charge_conf", "rows of one week differ in their dates");
    }
  }

  // Declared tier count per task type, tested against the achievement rows further down.
  std::map<std::string, int64_t> maxNum;
  if (const Table* tasks = c.Expect("Excel_AchievementInfo", "TaskType", true)) {
    c.ExpectKeys(*tasks, {1, 4, 9, 11, 12, 14, 18});
    for (const Row& r : tasks->rows) {
      c.Text(*tasks, r, "Detail");
      int64_t m = 0;
      // The upper limit of 8 matches the number of numerals in kRank. A rejected value stays out
      // of the map, so its achievements are then reported as having an unknown type.
      if (c.Int(*tasks, r, "MaxNum", 1, 8, &m)) maxNum[CellOr(r, "TaskType")] = m;
    }
  }
  if (const Table* ach = c.Expect("Excel_Achievement", "Id", true)) {
    c.ExpectKeys(*ach, KeyRange(1, 34));
    std::map<std::string, int64_t> count, lastId, lastNeed;
    for (size_t i = 0; i < ach->rows.size(); ++i) {
      const Row& r = ach->rows[i];
      const std::string where = Checker::Where(*ach, r);
      // Rows beyond the array have nothing to be compared with, but still go through the
      // structural tests below.
      if (i < 34) {
        const Achievement& a = kAchievements[i];
        c.Is(*ach, r, "TaskType", N(a.type));
        c.Is(*ach, r, "GetNum", N(a.need));
        c.Is(*ach, r, "Reward", N(a.reward));
        c.Is(*ach, r, "RewardNum", N(a.num));
      }
      c.Text(*ach, r, "Name");
      c.Pair(*ach, r, "Reward", "RewardNum", 1, 1);
      const std::string type = CellOr(r, "TaskType");
      int64_t id = 0, need = 0;
      ParseInt(CellOr(r, "Id"), id);
      ParseInt(CellOr(r, "GetNum"), need);
      if (!maxNum.count(type)) c.Fail(where, "task type " + type + " not in Excel_AchievementInfo");
      if (lastId.count(type)) {
        // Also catches a type whose rows are split by another type, since its next id would then
        // jump by more than one.
        if (lastId[type] + 1 != id) c.Fail(where, "tiers of a task type are not consecutive");
        // An equal need fails in both directions, so two tiers of a type can never share a goal.
        if (type == "4" ? need >= lastNeed[type] : need <= lastNeed[type]) c.Fail(where, "tier not harder than the previous");
      }
      lastId[type] = id;
      lastNeed[type] = need;
      ++count[type];
    }
    // A type without achievement rows reads as 0 here and fails, because accepted MaxNum values
    // start at 1.
    for (const auto& [type, m] : maxNum)
      if (count[type] != m) c.Fail("Excel_AchievementInfo " + type, "MaxNum differs from the number of tiers");
  }
  if (const Table* sign = c.Expect("Excel_Sign", "Date", true)) {
    c.ExpectKeys(*sign, KeyRange(1, 31));
    for (const Row& r : sign->rows) {
      c.Is(*sign, r, "SignFR", "300"), c.Is(*sign, r, "NumFR", "100");
      c.Is(*sign, r, "SignSR", "500"), c.Is(*sign, r, "NumSR", "20");
      c.Is(*sign, r, "SignTR", "650"), c.Is(*sign, r, "NumTR", "3");
      for (const char* col : {"SignFR", "SignSR", "SignTR"}) c.Ref(Checker::Where(*sign, r), CellOr(r, col));
    }
  }
}

}  // namespace tablegen
