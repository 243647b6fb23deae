// Planted faults in the shop, PvP, activity, tower, feature, message and guide
// tables must each be named by their checker; the committed message file must
// carry the fixed texts byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tools/tablegen/Generate.h"
#include "tools/tablegen/Generators.h"
#include "tools/tablegen/TableIo.h"

namespace tablegen {
namespace {

using CheckFn = void (*)(const TableSet&, Violations&);

// Returns the first row whose key column equals the key, or null when none does. The pointer leads
// into the table's own row vector, so adding or erasing rows can invalidate it. An unknown table
// name makes at() throw.
Row* RowOf(TableSet& t, const std::string& table, const std::string& key) {
  Table& tab = t.at(table);
  for (Row& r : tab.rows) {
    const std::string* k = r.Get(tab.keyColumn);
    if (k && *k == key) return &r;
  }
  return nullptr;
}

// A missing row is a fatal failure, but ASSERT only returns from this helper: the caller carries
// on with the tables unchanged. The table and key in the message tell which edit did not take.
void SetCell(TableSet& t, const std::string& table, const std::string& key, const std::string& col,
             const std::string& value) {
  Row* r = RowOf(t, table, key);
  ASSERT_NE(r, nullptr) << table << " " << key;
  r->Set(col, value);
}

// Erases only the first row with the key and keeps the order of the rest, so checks that depend on
// row order see no other change.
void DropRow(TableSet& t, const std::string& table, const std::string& key) {
  Table& tab = t.at(table);
  auto it = std::find_if(tab.rows.begin(), tab.rows.end(), [&](const Row& r) {
    const std::string* k = r.Get(tab.keyColumn);
    return k && *k == key;
  });
  ASSERT_NE(it, tab.rows.end()) << table << " " << key;
  tab.rows.erase(it);
}

// One planted error: an edit of a table set paired with the single checker that has to notice it.
struct Fault {
  const char* name;
  CheckFn check;
  std::function<void(TableSet&)> plant;
  const char* expected;  // part of the violation line
};

// Generates the whole table set once for the suite and shares it. Tests must treat it as read-only
// and copy it before editing, or the result of one test would depend on which ran before it.
class ContentTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clean_ = new TableSet(GenerateAll()); }
  static void TearDownTestSuite() {
    delete clean_;
    clean_ = nullptr;
  }
  static TableSet* clean_;
};
TableSet* ContentTablesTest::clean_ = nullptr;

// Gives the fault test its baseline: the generated set has to come through these checkers without
// a line, or a violation found there could not be put down to the planted edit.
TEST_F(ContentTablesTest, GeneratedTablesPassTheirChecks) {
  for (CheckFn check : {CheckShopTables, CheckPvpTables, CheckActivityTables, CheckTowerTables, CheckFeatureTables,
                        CheckMessageTable, CheckGuideTables, CheckVersionTable}) {
    Violations v;
    check(*clean_, v);
    // ADD_FAILURE does not stop the test, so one run lists every violation of every checker.
    for (const auto& line : v) ADD_FAILURE() << line;
  }
}

TEST_F(ContentTablesTest, PlantedFaultsAreNamed) {
  const Fault faults[] = {
      {"day offer without market row", CheckShopTables, [](TableSet& t) { DropRow(t, "Excel_Market", "2023"); },
       "offer 2023 not in Excel_Market"},
      {"third monster cost", CheckShopTables,
       [](TableSet& t) {
         // Three of the four entries are the monsters meant by the fault's name, and 10001 is
         // there twice. A repeated id must count each time: counting distinct ids would find just
         // 10001 and 10002, which is still within the limit of two.
         SetCell(t, "Excel_Market", "3003", "CostType", "10001;10001;10002;4013");
       },
       "more than two monster costs"},
      {"reward id 10000", CheckShopTables,
       [](TableSet& t) { SetCell(t, "Excel_Vip_Daily_Reward", "1", "Reward", "300;400;650;10000"); }, "bad id"},
      {"gap between ladder bands", CheckPvpTables,
       [](TableSet& t) { SetCell(t, "Excel_PvP_Reward", "6", "StartRank", "12"); }, "does not start"},
      {"streak pool item without row", CheckPvpTables,
       [](TableSet& t) { SetCell(t, "Excel_Pvp_Libraryinfo", "1", "Reward", "300;400;700;4018;4011;4012;4999"); },
       "item 4999 not in Excel_GameProp"},
      {"stage tier names no stage", CheckActivityTables,
       [](TableSet& t) { SetCell(t, "Excel_Activity", "38", "CompltCondition", "196"); },
       "stage 196 not in Excel_battle"},
      {"stars differ from tiers", CheckActivityTables,
       [](TableSet& t) { SetCell(t, "Excel_AchievementInfo", "1", "MaxNum", "5"); }, "MaxNum differs"},
      {"recharge rows of one type disagree", CheckActivityTables,
       [](TableSet& t) { SetCell(t, "Excel_Act_Charge_conf", "3", "libID", "1;2;3"); }, "libID"},
      {"contract monster without row", CheckTowerTables,
       [](TableSet& t) { SetCell(t, "Excel_Tower_Climb", "25", "ExchangeMonster", "19999"); },
       "monster 19999 not in Excel_role"},
      {"fiend level missing", CheckTowerTables, [](TableSet& t) { DropRow(t, "Excel_Tower_Battle", "1399"); },
       "keys differ"},
      {"extra tower sound", CheckFeatureTables,
       [](TableSet& t) { SetCell(t, "Excel_Audio", "66", "Panel", "TowerMainPanel"); }, "tower screen"},
      {"message text retouched", CheckMessageTable,
       [](TableSet& t) { SetCell(t, "Excel_MsgInfo", "804", "MsgInfo", "此昵称已存在"); }, "text differs"},
      {"guide group split", CheckGuideTables, [](TableSet& t) { SetCell(t, "Excel_Guide", "100", "Guide", "200"); },
       "group 200 split"},
      {"model step off the idle screen", CheckGuideTables,
       [](TableSet& t) { SetCell(t, "Excel_Guide", "30", "UsePanel", "MainPanel"); }, "idle screen"},
      {"step on a no-guide screen", CheckGuideTables,
       [](TableSet& t) { SetCell(t, "Excel_Guide", "200", "UsePanel", "BattlePanel"); }, "can show no step"},
  };
  for (const Fault& f : faults) {
    // Adds the fault's name to any failure in this round, including one raised inside SetCell or
    // DropRow, which do not know the name.
    SCOPED_TRACE(f.name);
    // A fresh copy for each fault, so an earlier edit can neither hide a later one nor be reported
    // in its place.
    TableSet t = *clean_;
    f.plant(t);
    Violations v;
    f.check(t, v);
    // One edit may break several rules, so the expected text has to appear in some violation, not
    // in the first or the only one.
    const bool named = std::any_of(v.begin(), v.end(),
                                   [&](const std::string& line) { return line.find(f.expected) != std::string::npos; });
    EXPECT_TRUE(named) << "expected a violation containing \"" << f.expected << "\", got " << v.size() << " others";
  }
}

// Reads the files under the data root instead of generating them, so it catches an edit made to
// the committed file itself.
TEST(CommittedMessageTable, SpotTextsReadBackByteForByte) {
  TableSet t;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadTables(std::string(KO_DATA_ROOT) + "/Excel", t, errors));
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(t.count("Excel_MsgInfo"));
  const Table& msg = t.at("Excel_MsgInfo");
  EXPECT_EQ(msg.rows.size(), 86u);
  struct Spot {
    const char* code;
    const char* text;
  };
  // The texts are compared as exact bytes, oddities included. Code 804 really repeats a word, and
  // the fault test above plants the tidied wording as an error, so do not correct these strings.
  const Spot spots[] = {
      {"800", "通信失败"},
      {"804", "此昵称昵称已存在"},
      {"831", "cdkey具有互斥特性,本次不能使用"},
      {"832", "cdkey在该屈服使用过,不能再次使用"},
      {"834", "本时段已签到，下个时段签到可领取奖励！"},
      {"866", "血量不足，不能进入下章节"},
      {"10006", "%s数量不足！"},
      {"10018", "挂机背包不足4格！"},
      {"10021", "此功能在攻克 %s 关开放"},
      {"10029", "该角色已达到上阵个数限制"},
  };
  for (const Spot& s : spots) {
    const Row* row = nullptr;
    // The loop does not stop at a match: if a code occurred twice, the last row would be the one
    // compared.
    for (const Row& r : msg.rows)
      if (r.Get("MsgId") && *r.Get("MsgId") == s.code) row = &r;
    ASSERT_NE(row, nullptr) << s.code;
    ASSERT_NE(row->Get("MsgInfo"), nullptr) << s.code;
    EXPECT_EQ(*row->Get("MsgInfo"), s.text) << s.code;
  }
  for (const char* absent : {"849", "860"})
    for (const Row& r : msg.rows) EXPECT_NE(*r.Get("MsgId"), absent);
}

}  // namespace
}  // namespace tablegen
