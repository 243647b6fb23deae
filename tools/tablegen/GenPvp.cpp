// PvP reward tables: the medals of each ladder band, the winning-streak decoy
// pools, and the two weighted streak tables the server keeps in step with them.
#include <string>
#include <vector>

#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {
namespace {

using content::N;

// One ladder band: ranks start to end inclusive, paid in item 700. An end of -1 leaves the band
// open upwards, and CheckPvpTables accepts that in the last row and nowhere else.
struct Band {
  int64_t start, end, medals;
};
// Row order matters: the generator numbers the rows by position and the check compares row i with
// kBands[i]. A band has to start one past the previous end, as 11 follows 10, so moving one limit
// means moving its neighbour too.
constexpr Band kBands[9] = {{1, 1, 400},     {2, 2, 360},     {3, 3, 320},     {4, 4, 280},  {5, 10, 250},
                            {11, 100, 200},  {101, 250, 150}, {251, 500, 100}, {501, -1, 50}};

// reward and num are parallel semicolon lists, so position n of one belongs to position n of the
// other. wins doubles as the table key and stays text because it is written out unchanged.
struct Pool {
  const char* wins;
  const char* reward;
  const char* num;
};
constexpr Pool kPools[3] = {
    {"1", "300;400;700;4018;4011;4012;5008", "30;30;30;1;1;1;1"},
    {"4", "300;400;700;4018;4011;4012;5009;5001", "50;50;50;1;1;1;1;1"},
    {"9", "300;400;700;4018;4011;4012;5010;5001;5002", "80;80;80;1;1;1;1;1;1"},
};

// Count ranges of the weighted streak library per win count; the first range
// of each is the single count 1.
struct Span {
  // Both ends are inclusive and an end of -1 means no upper limit. The library loop branches on
  // wins and start, so changing these numbers can change how a row is filled as well as its range.
  int64_t wins, start, end;
};
constexpr Span kSpans[17] = {
    {1, 1, 1},   {1, 2, 10},  {1, 11, 25},  {1, 26, 26},   {1, 27, 100}, {1, 101, 300}, {1, 301, -1},
    {4, 1, 1},   {4, 2, 20},  {4, 21, 100}, {4, 101, 300}, {4, 301, -1},
    {9, 1, 1},   {9, 2, 20},  {9, 21, 100}, {9, 101, 300}, {9, 301, -1},
};

}  // namespace

// Fills the four tables from the constants above. The library rows are the one place that draws
// from rng, so adding, removing or reordering a draw there shifts the values of all later draws.
void GenPvpTables(TableSet& t, Rng& rng) {
  using namespace content;
  Table& reward = NewTable(t, "Excel_PvP_Reward", "id", true);
  int64_t id = 1;
  for (const Band& b : kBands)
    AddRow(reward, {{"id", N(id++)}, {"StartRank", N(b.start)}, {"EndRank", N(b.end)}, {"RewardItem", "700"},
                    {"RewardNum", N(b.medals)}});

  Table& info = NewTable(t, "Excel_Pvp_Libraryinfo", "Gachapond", true);
  for (const Pool& p : kPools) AddRow(info, {{"Gachapond", p.wins}, {"Reward", p.reward}, {"RewardNum", p.num}});

  // Streak chests: three count ranges per win count, each a weighted choice of
  // three reward grades; the higher ranges lean to the better grades.
  Table& chest = NewTable(t, "Excel_PvP_Chest", "ID", false);
  const int64_t wins[3] = {1, 4, 9};
  const int64_t starts[3] = {0, 301, 1001}, ends[3] = {300, 1000, -1};
  // Nine entries in row order, three per win count. For i = 4, i / 3 = 1 gives 4 wins, i % 3 = 1
  // gives counts 301 to 1000, and the weights are "3;3;4" under ID 5.
  const char* weights[9] = {"7;2;1", "5;3;2", "4;3;3", "6;3;1", "3;3;4", "3;3;4", "5;3;2", "3;4;3", "2;4;4"};
  for (int64_t i = 0; i < 9; ++i)
    AddRow(chest, {{"ID", N(i + 1)}, {"WinningTimes", N(wins[i / 3])}, {"TotalTimesStart", N(starts[i % 3])},
                   {"TotalTimesEnd", N(ends[i % 3])}, {"Library", "1001;1002;1003"}, {"weight", weights[i]}});

  Table& lib = NewTable(t, "Excel_Pvp_Library", "ID", false);
  const int64_t pool[] = {300, 400, 700, 4018, 601, 602, 603, 604, 4011, 4012};
  id = 1;
  for (const Span& s : kSpans) {
    std::vector<int64_t> ids, nums, ws;
    // The base amount grows with the win count: 30, 50 or 80, the same amounts kPools lists for
    // items 300, 400 and 700.
    const int64_t scale = s.wins == 1 ? 30 : s.wins == 4 ? 50 : 80;
    // The first count pays one fixed reward without touching rng: 30 of item 700 for 1 win, 50 of
    // 400 for 4 wins, 80 of 300 for 9 wins. A single entry still needs a weight, hence the 1.
    if (s.start == 1) {
      ids = {s.wins == 1 ? 700 : s.wins == 4 ? 400 : 300};
      nums = {scale};
      ws = {1};
    } else if (s.wins == 1 && s.start == 26) {
      // Count 26 at 1 win is a range of its own, with a guaranteed 30 of item 300 and no draw.
      ids = {300};
      nums = {30};
      ws = {1};
    } else {
      // Takes the first n pool entries, so items 300 to 602 at the front appear in all drawn rows
      // and the tail varies. The upper limit equals the pool's ten entries; raising it alone would
      // read past the array.
      const int64_t n = rng.Range(6, 10);
      for (int64_t k = 0; k < n; ++k) {
        const int64_t item = pool[k];
        ids.push_back(item);
        // Items 300, 400 and 700 come in multiples of the base, for example 50, 100 or 150 at 4
        // wins. The other items come in ones to threes.
        nums.push_back(item < 600 || item == 700 ? scale * rng.Range(1, 3) : rng.Range(1, 3));
        // The boxes 601 to 604 get low weights, so they are drawn less often than the rest. ids,
        // nums and ws grow together once per pass, which keeps the three lists equally long.
        ws.push_back(item >= 601 && item <= 604 ? rng.Range(1, 5) : rng.Range(5, 30));
      }
    }
    AddRow(lib, {{"ID", N(id++)}, {"Gachapond", N(s.wins)}, {"StartNum", N(s.start)}, {"EndNum", N(s.end)},
                 {"Reward", JoinNums(ids)}, {"RewardNum", JoinNums(nums)}, {"weight", JoinNums(ws)}});
  }
}

// Compares the fixed tables with the constants they were built from. The drawn library rows cannot
// be compared by value, so their keys and the lengths of their lists are checked instead.
void CheckPvpTables(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  if (const Table* reward = c.Expect("Excel_PvP_Reward", "id", true)) {
    c.ExpectKeys(*reward, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    int64_t next = 1;
    // The limit of 9 keeps kBands[i] in bounds when the table has surplus rows.
    for (size_t i = 0; i < reward->rows.size() && i < 9; ++i) {
      const Row& r = reward->rows[i];
      const Band& b = kBands[i];
      c.Is(*reward, r, "StartRank", N(b.start));
      c.Is(*reward, r, "EndRank", N(b.end));
      c.Is(*reward, r, "RewardNum", N(b.medals));
      c.Is(*reward, r, "RewardItem", "700");
      int64_t s = 0, e = 0;
      if (ParseInt(CellOr(r, "StartRank"), s) && ParseInt(CellOr(r, "EndRank"), e)) {
        // Bands follow each other without gap or overlap; only the last is open.
        if (s != next) c.Fail(Checker::Where(*reward, r), "band does not start where the previous ended");
        if (e == -1 && i + 1 != reward->rows.size()) c.Fail(Checker::Where(*reward, r), "open band not last");
        if (e != -1 && e < s) c.Fail(Checker::Where(*reward, r), "band ends before it starts");
        // Carries the expected start to the next row: an end of 10 demands a start of 11. A row
        // whose ranks do not parse leaves next unchanged, so the row after it is likely to be
        // reported as well.
        next = e + 1;
      }
      c.Ref(Checker::Where(*reward, r), CellOr(r, "RewardItem"));
    }
  }
  if (const Table* info = c.Expect("Excel_Pvp_Libraryinfo", "Gachapond", true)) {
    c.ExpectKeys(*info, {1, 4, 9});
    for (size_t i = 0; i < info->rows.size() && i < 3; ++i) {
      const Row& r = info->rows[i];
      c.Is(*info, r, "Reward", kPools[i].reward);
      c.Is(*info, r, "RewardNum", kPools[i].num);
      // The streak window draws three distinct decoys from the row.
      c.Pair(*info, r, "Reward", "RewardNum", 3, 20);
    }
  }
  if (const Table* chest = c.Expect("Excel_PvP_Chest", "ID", false)) {
    c.ExpectKeys(*chest, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (const Row& r : chest->rows) {
      int64_t id = 0;
      ParseInt(CellOr(r, "ID"), id);
      // Mirrors i / 3 in the generator: IDs 1 to 3 belong to 1 win, 4 to 6 to 4 wins, 7 to 9 to 9
      // wins.
      c.Is(*chest, r, "WinningTimes", id <= 3 ? "1" : id <= 6 ? "4" : "9");
      c.Is(*chest, r, "Library", "1001;1002;1003");
      // One weight for each of the three library ids in the row.
      if (Split(CellOr(r, "weight")).size() != 3) c.Fail(Checker::Where(*chest, r), "needs three weights");
    }
    // Two samples pin exact weights, IDs 1 and 5; the other rows are held to the count of three.
    if (const Row* r = FindRow(*chest, "1")) c.Is(*chest, *r, "weight", "7;2;1");
    if (const Row* r = FindRow(*chest, "5")) c.Is(*chest, *r, "weight", "3;3;4");
  }
  if (const Table* lib = c.Expect("Excel_Pvp_Library", "ID", false)) {
    std::vector<int64_t> keys;
    // 17 is the number of kSpans entries, because the generator writes one row per span. Change
    // both together.
    for (int64_t i = 1; i <= 17; ++i) keys.push_back(i);
    c.ExpectKeys(*lib, keys);
    for (const Row& r : lib->rows) {
      c.Pair(*lib, r, "Reward", "RewardNum", 1, 10);
      if (Split(CellOr(r, "weight")).size() != Split(CellOr(r, "Reward")).size())
        c.Fail(Checker::Where(*lib, r), "weight and Reward differ in length");
    }
  }
}

}  // namespace tablegen
