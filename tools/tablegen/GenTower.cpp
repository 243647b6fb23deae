// The demon tower: its floors, every fight it offers (floor bosses, devil
// challenges and fiend phantoms), the timed soul collections and the tiers of
// the auto-dig slots.
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

using content::JoinNums;
using content::N;

// Fills the four tower tables from the constants and small formulas below, then verifies such a
// set on request. GenTowerTables writes the climb rows first, each pointing by id at a boss row
// and a devil-challenge row of the battle table, which it fills next, then the soul and dig
// tables. Bosses, challenges and phantoms share one battle table, kept apart by id range.
// CheckTowerTables calls the same helpers and constants to recompute expected cells, adds a few
// literal rows as a second opinion, and follows ids into the other tables, so those must be filled
// before it runs.
constexpr int kFloors = 25;
// Entry f - 1 belongs to floor f, here and in the other per-floor arrays. Raising kFloors without
// extending them still compiles, and the new entries silently become 0.
constexpr int64_t kCeiling[kFloors] = {20, 50, 80, 100, 120, 150, 150, 150, 200, 200, 200, 200, 200,
                                       200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200};
constexpr int64_t kContract[kFloors] = {10214, 10111, 10113, 10128, 10212, 10153, 10076, 10092, 10105,
                                        10060, 10058, 10061, 10073, 10074, 10161, 10033, 10034, 10035,
                                        10037, 10044, 10045, 10066, 10068, 10173, 10036};
constexpr int64_t kSoulPrice[kFloors] = {15,   50,   50,    50,    50,    150,   150,   150,   150,
                                         150,  1500, 1500,  1500,  1500,  1500,  10000, 10000, 10000,
                                         10000, 10000, 10000, 10000, 10000, 10000, 60000};

// Explore drop pool of a floor and its weights.
std::string FloorEvent(int f) {
  // Entries pair by position with those of FloorWeight, so adding or moving an id here needs the
  // same edit there. Floors from 6 on share one pool of 15 ids, and 200 appears only in that pool.
  if (f <= 2) return "4018;4001;4004;4008;100;300";
  if (f == 3) return "4018;4001;4002;4003;4004;4008;100;300";
  if (f == 4) return "4018;4002;4003;4004;4005;4006;4007;100;300";
  if (f == 5) return "4018;4001;4002;4003;4004;4005;4008;4009;4010;4011;100;300";
  return "4018;4001;4002;4003;4004;4005;4006;4007;4008;4009;4010;4011;100;200;300";
}

std::string FloorWeight(int f) {
  // The early floors have pools of different lengths (6, 6, 8, 9 and 12 ids), so each needs its
  // own hand-written weight list of equal length.
  switch (f) {
    case 1: return "1;50;8;14;1;10";
    case 2: return "2;35;23;14;1;20";
    case 3: return "2;20;15;8;8;15;1;20";
    case 4: return "15;150;80;80;150;80;80;10;100";
    case 5: return "9;100;80;60;40;30;60;45;30;2;3;20";
    default: break;
  }
  // Only the weight of 4018, the first id in the pool, grows with height: 10 on floor 6, 11 on
  // floors 7 and 8, then f + 3, giving 12 on floor 9 and 28 on floor 25.
  const int first = f == 6 ? 10 : f <= 8 ? 11 : f + 3;
  return N(first) + ";100;80;60;40;30;25;20;60;45;30;21;2;3;" + (f == 25 ? "21" : "20");
}

// Index f - 1 for floors 1 to 9; the last value also seeds the growth of the floors above.
constexpr int64_t kBossHp[9] = {6000, 8000, 12000, 15000, 23000, 27000, 40000, 53000, 78000};

// Needs f of at least 1, since f - 1 indexes the table.
int64_t FloorHp(int f) {
  if (f <= 9) return kBossHp[f - 1];
  int64_t hp = kBossHp[8];
  // Each floor takes the already rounded value of the one below, adds a quarter and rounds up to a
  // full thousand. Floor 10: 78000 * 5 / 4 = 97500, rounded to 98000; floor 11: 122500, rounded to
  // 123000. Rounding only once at the end would give other numbers.
  for (int i = 10; i <= f; ++i) hp = (hp * 5 / 4 + 999) / 1000 * 1000;
  return hp;
}

// Fiend phantom of level 1 to 400: hit points rise with the square of the
// level up to the last row's 34850000.
int64_t FiendHp(int64_t lv) { return 20000 + 34830000 * lv * lv / 160000; }

// Both ends of the range count, so the ids run from 10001 to 10214.
int64_t RosterMonster(Rng& rng) { return 10001 + rng.Range(0, 213); }

// The lead stays first, and the rest are independent draws, so a monster can occur twice. A size
// of 1 or less returns the lead alone and draws nothing from rng.
std::string Squad(Rng& rng, int64_t lead, int64_t size) {
  std::vector<int64_t> ids = {lead};
  while (static_cast<int64_t>(ids.size()) < size) ids.push_back(RosterMonster(rng));
  return JoinNums(ids);
}

// Needs a name for every floor: an entry left out would be a null pointer, which must not be
// appended to a std::string.
constexpr const char* kBossNames[kFloors] = {
    "小鬼头目", "山魈",   "赤目狐", "石像魔",   "鬼火童子", "骨刀武士", "夜叉",     "黑风怪",   "百目鬼",
    "雪女",     "牛鬼",   "络新妇", "酒吞童子", "天狗",     "鵺",       "八岐之影", "土蜘蛛",   "茨木",
    "大岳丸",   "玉藻",   "鬼王",   "阎魔使者", "妖刀姬",   "荒神",     "魔塔之主"};

// Shared by all three kinds of fight, so their rows have the same columns in the same order.
// Reward and RewardNum are parallel ";" lists, and the caller must give them equal lengths.
void AddFight(Table& tab, int64_t id, const std::string& name, int64_t hp, int64_t atk, int64_t def, int64_t spd,
              int64_t crt, const std::string& skill, const std::string& position, const std::string& reward,
              const std::string& num) {
  content::AddRow(tab, {{"ID", N(id)}, {"Name", name}, {"HP", N(hp)}, {"Atk", N(atk)}, {"Def", N(def)},
                        {"Spd", N(spd)}, {"Crt", N(crt)}, {"Skill", skill}, {"Position", position},
                        {"Reward", reward}, {"RewardNum", num}});
}

// Lists the 450 ids in the order the generator adds them: the floor itself, 100 + floor, and 1000
// + level. The bounds are literals, so a change to kFloors has to be repeated here.
std::vector<int64_t> FightKeys() {
  std::vector<int64_t> k;
  for (int64_t i = 1; i <= 25; ++i) k.push_back(i);
  for (int64_t i = 101; i <= 125; ++i) k.push_back(i);
  for (int64_t i = 1001; i <= 1400; ++i) k.push_back(i);
  return k;
}

struct Soul {
  int64_t id, minutes, cost;
};
// Keep the order of ids ascending: the checker compares row i with entry i and expects the keys
// 4006 to 4011.
constexpr Soul kSouls[6] = {{4006, 60, 2}, {4007, 60, 2}, {4008, 20, 1}, {4009, 20, 1}, {4010, 40, 1}, {4011, 40, 1}};

struct Dig {
  int64_t vit, speeder, lo, hi;
  const char* reward;
};
// The position gives the row its ID, starting at 1, so inserting an entry in the middle renumbers
// those after it.
constexpr Dig kDigs[4] = {
    {20, 0, 15, 25, "4001;4002;4008"}, {20, 0, 12, 20, "4003;4004;4009"},
    {20, 1, 8, 15, "4005;4006;4010"},  {20, 2, 2, 13, "4006;4007;4011"},
};

}  // namespace

void GenTowerTables(TableSet& t, Rng& rng) {
  using namespace content;
  Table& climb = NewTable(t, "Excel_Tower_Climb", "Id", true);
  for (int f = 1; f <= kFloors; ++f)
    AddRow(climb, {{"Id", N(f)}, {"Ceiling", N(kCeiling[f - 1])}, {"ExchangeMonster", N(kContract[f - 1])},
                   {"ExchangeSoul", N(kSoulPrice[f - 1])}, {"Boss", N(f)}, {"BattleMonster", N(100 + f)},
                   {"Event", FloorEvent(f)}, {"weight", FloorWeight(f)}});

  Table& battle = NewTable(t, "Excel_Tower_Battle", "ID", true);
  // Floor bosses: no fighting values on the first floors, then rising.
  for (int f = 1; f <= kFloors; ++f) {
    // Steps above floor 9, where the fighting values begin. Floor 9 has k = 0 and gets 10, 25, 10
    // and 0; floor 25 has k = 16 and gets 26, 185, 90 and 32. Below floor 9 k is negative, which
    // is why each formula is guarded.
    const int64_t k = f - 9;
    const int64_t atk = f < 9 ? 0 : 10 + k, def = f < 9 ? 0 : 25 + 10 * k, spd = f < 9 ? 0 : 10 + 5 * k,
                  crt = f < 9 ? 0 : 2 * k;
    const std::string skill = f < 9 ? "4001" : f == 9 ? "4501;4502;4503" : f < 18 ? "4501;4502;4503;4504"
                                                                                  : "4505;4501;4502;4503;4504";
    // Drawn before the squad size, and all draws come from the one rng, so adding or moving a draw
    // changes the values that later rows receive.
    const int64_t lead = RosterMonster(rng);
    std::string position;
    // Floor 9 is a fixed case: a squad of one plus ten more copies of the lead makes 11 equal ids,
    // the count the checker expects.
    if (f == 9) {
      position = Squad(rng, lead, 1);
      for (int i = 0; i < 10; ++i) position += ";" + N(lead);
    } else {
      const int64_t size = f <= 2 ? 2 : f == 3 ? 3 : f < 9 ? rng.Range(3, 5) : rng.Range(5, 8);
      position = Squad(rng, lead, size);
    }
    std::string reward = "300", num;
    if (f <= 9) {
      num = N(f <= 2 ? 50 : f <= 5 ? 100 : 150);
    } else {
      reward = "300;4018";
      // Two amounts for the two rewards. The second grows by one every four floors: floor 10 gives
      // "200;1", floor 13 "200;2" and floor 25 "300;5".
      num = N(f <= 15 ? 200 : f <= 20 ? 250 : 300) + ";" + N(1 + k / 4);
    }
    AddFight(battle, f, "第" + N(f) + "层·" + kBossNames[f - 1], FloorHp(f), atk, def, spd, crt, skill, position,
             reward, num);
  }
  // Devil challenges, one per floor: the devil that sells the floor's contract
  // stands at the head of the squad.
  const int64_t soulItems[6] = {4006, 4007, 4008, 4009, 4010, 4011};
  for (int f = 1; f <= kFloors; ++f) {
    const int64_t size = f < 5 ? 3 : f < 15 ? 5 : 7;
    const int64_t soul = soulItems[rng.Range(0, 5)];
    const int64_t stone = 4001 + rng.Range(0, 9);
    // Three amounts, in the order of the soul, the stone and item 400. Floor 10 gives "3;30;50"
    // and floor 25 "6;60;200".
    const std::string num = N(1 + f / 5) + ";" + N(10 + 2 * f) + ";" + N(f < 11 ? 50 : f < 21 ? 100 : 200);
    // Uses half as much HP again as the floor's boss, so floor 1 has 9000. The id 100 + f must
    // match BattleMonster in the climb row.
    AddFight(battle, 100 + f, "恶魔挑战·第" + N(f) + "层", FloorHp(f) * 3 / 2, f < 5 ? 0 : 5 + f, f < 5 ? 0 : 15 * f,
             f < 5 ? 0 : 8 * f, f < 9 ? 0 : f, f < 9 ? "4001;4002" : "4501;4502;4503",
             Squad(rng, kContract[f - 1], size), N(soul) + ";" + N(stone) + ";400", num);
  }
  // Fiend phantoms, levels 1 to 400.
  for (int64_t lv = 1; lv <= 400; ++lv) {
    // Level 400 is tested first because it would otherwise fall into the last band. Its list ends
    // in a second 4501, which the checker's fixed row expects too.
    const std::string skill = lv == 400   ? "4505;4501;4502;4503;4501"
                              : lv < 100 ? "4501"
                              : lv < 200 ? "4501;4502"
                              : lv < 300 ? "4501;4502;4503"
                                         : "4505;4501;4502;4503";
    // Squads grow by one monster per hundred levels, from 3 at level 1 to 6 at level 399. Level
    // 400 takes a fixed id and draws nothing.
    const std::string position = lv == 400 ? "10999" : Squad(rng, RosterMonster(rng), 3 + lv / 100);
    std::string reward, num;
    // Level 400 is also a multiple of 50, so it must be handled before that case.
    if (lv == 400) {
      reward = "4018", num = "1";
    } else if (lv % 50 == 0) {
      // Level 50 gives "1;100" and level 350 "4;700".
      reward = "4018;400", num = N(1 + lv / 100) + ";" + N(lv * 2);
    } else {
      reward = N(4001 + rng.Range(0, 10)) + ";400";
      // Integer division makes the amounts rise in steps: level 1 gives "2;10" and level 399
      // "21;209".
      num = N(2 + lv / 20) + ";" + N(10 + lv / 2);
    }
    // Stats scale linearly to 30, 400, 350 and 60 at level 400. Multiplying before dividing
    // matters, as lv / 400 alone would be 0 for every lower level; even so, Atk stays 0 up to
    // level 13.
    AddFight(battle, 1000 + lv, "魔魂幻影Lv" + N(lv), FiendHp(lv), lv * 30 / 400, lv, lv * 350 / 400,
             lv * 60 / 400, skill, position, reward, num);
  }

  Table& soul = NewTable(t, "Excel_Tower_Soul", "SoulId", true);
  for (const Soul& s : kSouls) AddRow(soul, {{"SoulId", N(s.id)}, {"Collection", N(s.minutes)}, {"Cost", N(s.cost)}});

  Table& dig = NewTable(t, "Excel_Tower_produce", "ID", true);
  int64_t id = 1;
  for (const Dig& d : kDigs)
    AddRow(dig, {{"ID", N(id++)}, {"vitCost", N(d.vit)}, {"speederCost", N(d.speeder)}, {"Totalmin", N(d.lo)},
                 {"Totalmax", N(d.hi)}, {"rewardID", d.reward}});
}

void CheckTowerTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  // Fetched before the climb table because the climb rows are looked up in it. It may be null, so
  // each use below is guarded.
  const Table* battle = c.Expect("Excel_Tower_Battle", "ID", true);
  if (const Table* climb = c.Expect("Excel_Tower_Climb", "Id", true)) {
    std::vector<int64_t> keys;
    for (int64_t i = 1; i <= kFloors; ++i) keys.push_back(i);
    c.ExpectKeys(*climb, keys);
    // The second bound keeps surplus rows from indexing past the per-floor arrays. Row i is taken
    // as floor i + 1, so rows in another order fail the comparisons.
    for (size_t i = 0; i < climb->rows.size() && i < static_cast<size_t>(kFloors); ++i) {
      const Row& r = climb->rows[i];
      const int f = static_cast<int>(i) + 1;
      const std::string where = Checker::Where(*climb, r);
      c.Is(*climb, r, "Ceiling", N(kCeiling[i]));
      c.Is(*climb, r, "ExchangeMonster", N(kContract[i]));
      c.Is(*climb, r, "ExchangeSoul", N(kSoulPrice[i]));
      c.Is(*climb, r, "Boss", N(f));
      c.Is(*climb, r, "BattleMonster", N(100 + f));
      c.Is(*climb, r, "Event", FloorEvent(f));
      c.Is(*climb, r, "weight", FloorWeight(f));
      for (const auto& m : Split(CellOr(r, "ExchangeMonster"))) c.Monster(where, m);
      for (const auto& e : Split(CellOr(r, "Event"))) c.Ref(where, e);
      // Each weight belongs to the event at the same position, so unequal lengths would leave an
      // entry without its partner.
      if (Split(CellOr(r, "Event")).size() != Split(CellOr(r, "weight")).size())
        c.Fail(where, "Event and weight differ in length");
      // A devil challenge is an event id strictly between 0 and 200.
      int64_t challenge = 0;
      if (!ParseInt(CellOr(r, "BattleMonster"), challenge) || challenge <= 0 || challenge >= 200)
        c.Fail(where, "BattleMonster is no devil-challenge id");
      if (battle && !FindRow(*battle, CellOr(r, "Boss"))) c.Fail(where, "boss row missing");
      if (battle && !FindRow(*battle, CellOr(r, "BattleMonster"))) c.Fail(where, "devil-challenge row missing");
    }
  }
  if (battle) {
    c.ExpectKeys(*battle, FightKeys());
    for (const Row& r : battle->rows) {
      const std::string where = Checker::Where(*battle, r);
      int64_t id = 0;
      ParseInt(CellOr(r, "ID"), id);
      // The bounds are the weakest and strongest fights: the boss of floor 1 and the phantom of
      // level 400. Changing either formula beyond them needs a change here.
      c.Int(*battle, r, "HP", 6000, 34850000);
      for (const char* col : {"Atk", "Def", "Spd", "Crt"}) c.Int(*battle, r, col, 0, 100000);
      c.Text(*battle, r, "Name");
      c.Pair(*battle, r, "Reward", "RewardNum", 1, 6);
      for (const auto& s : Split(CellOr(r, "Skill")))
        if (!HasKey(t, "Excel_skill", s)) c.Fail(where, "skill " + s + " not in Excel_skill");
      auto squad = Split(CellOr(r, "Position"));
      if (squad.empty()) c.Fail(where, "empty squad");
      // The last phantom's stand-in "10999" is the one figure with no monster
      // row; nothing reads a phantom's squad.
      if (id != 1400)
        for (const auto& m : squad) c.Monster(where, m);
      // The level is the id minus 1000, so row 1001 must end in Lv1.
      if (id > 1000 && CellOr(r, "Name") != "魔魂幻影Lv" + N(id - 1000)) c.Fail(where, "fiend name must end in Lv and the level");
    }
    struct Anchor {
      const char* id;
      const char* hp;
      const char* stats[4];
      const char* skill;
      const char* reward;
      const char* num;
      size_t squad;
    };
    // Written as literals instead of calls to the generator's helpers, so that a changed formula
    // shows up here rather than altering both sides alike.
    const Anchor anchors[] = {
        {"1", "6000", {"0", "0", "0", "0"}, "4001", "300", "50", 2},
        {"3", "12000", {"0", "0", "0", "0"}, "4001", "300", "100", 3},
        {"9", "78000", {"10", "25", "10", "0"}, "4501;4502;4503", "300", "150", 11},
        {"1400", "34850000", {"30", "400", "350", "60"}, "4505;4501;4502;4503;4501", "4018", "1", 1},
    };
    for (const Anchor& a : anchors) {
      const Row* r = FindRow(*battle, a.id);
      if (!r) continue;
      c.Is(*battle, *r, "HP", a.hp);
      const char* cols[4] = {"Atk", "Def", "Spd", "Crt"};
      for (int i = 0; i < 4; ++i) c.Is(*battle, *r, cols[i], a.stats[i]);
      c.Is(*battle, *r, "Skill", a.skill);
      c.Is(*battle, *r, "Reward", a.reward);
      c.Is(*battle, *r, "RewardNum", a.num);
      auto squad = Split(CellOr(*r, "Position"));
      if (squad.size() != a.squad) c.Fail(Checker::Where(*battle, *r), "squad size differs");
      if (std::string(a.id) == "9")
        for (const auto& m : squad)
          if (m != squad[0]) c.Fail(Checker::Where(*battle, *r), "floor 9 holds copies of one monster");
    }
    if (const Row* r = FindRow(*battle, "1400")) c.Is(*battle, *r, "Position", "10999");
    // The reward thresholds repeat those in the generator and must be changed together with them.
    for (int f = 1; f <= 9; ++f)
      if (const Row* r = FindRow(*battle, N(f))) {
        c.Is(*battle, *r, "HP", N(kBossHp[f - 1]));
        c.Is(*battle, *r, "Reward", "300");
        c.Is(*battle, *r, "RewardNum", N(f <= 2 ? 50 : f <= 5 ? 100 : 150));
      }
  }
  if (const Table* soul = c.Expect("Excel_Tower_Soul", "SoulId", true)) {
    c.ExpectKeys(*soul, {4006, 4007, 4008, 4009, 4010, 4011});
    // Stops at six so that extra rows cannot read past kSouls.
    for (size_t i = 0; i < soul->rows.size() && i < 6; ++i) {
      c.Is(*soul, soul->rows[i], "Collection", N(kSouls[i].minutes));
      c.Is(*soul, soul->rows[i], "Cost", N(kSouls[i].cost));
      c.Ref(Checker::Where(*soul, soul->rows[i]), CellOr(soul->rows[i], "SoulId"));
    }
  }
  if (const Table* dig = c.Expect("Excel_Tower_produce", "ID", true)) {
    c.ExpectKeys(*dig, {1, 2, 3, 4});
    for (size_t i = 0; i < dig->rows.size() && i < 4; ++i) {
      const Row& r = dig->rows[i];
      c.Is(*dig, r, "vitCost", N(kDigs[i].vit));
      c.Is(*dig, r, "speederCost", N(kDigs[i].speeder));
      c.Is(*dig, r, "Totalmin", N(kDigs[i].lo));
      c.Is(*dig, r, "Totalmax", N(kDigs[i].hi));
      c.Is(*dig, r, "rewardID", kDigs[i].reward);
      auto ids = Split(CellOr(r, "rewardID"));
      if (ids.size() != 3) c.Fail(Checker::Where(*dig, r), "needs three yields");
      // Matching the expected text does not prove the yields exist, so each id is also looked up.
      for (const auto& id : ids) c.Ref(Checker::Where(*dig, r), id);
    }
  }
}

}  // namespace tablegen
