// The committed table files pass every check and are exactly what the
// generator produces; the checker names planted faults; the file reader names
// the file and line of malformed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "tools/tablegen/Catalog.h"
#include "tools/tablegen/Generate.h"
#include "tools/tablegen/Generators.h"
#include "tools/tablegen/TableIo.h"

namespace tablegen {
namespace {

// The folder of committed table files; KO_DATA_ROOT has to be defined by the build as a string.
std::string ExcelDir() { return std::string(KO_DATA_ROOT) + "/Excel"; }

// Joins at most the first 20 violations, one per line, so that a badly broken table set still
// gives a readable failure message.
std::string Joined(const Violations& v) {
  std::string s;
  for (size_t i = 0; i < v.size() && i < 20; ++i) s += v[i] + "\n";
  return s;
}

// Gives null for an unknown key. The fault edits below use the result without a test, so the keys
// they name must exist in the generated tables.
Row* RowOf(TableSet& t, const std::string& table, const std::string& key) {
  Table& tab = t.at(table);
  for (Row& r : tab.rows)
    if (const std::string* k = r.Get(tab.keyColumn); k && *k == key) return &r;
  return nullptr;
}

// Holds one generated set for all tests of the suite. They only read it; the fault test edits
// copies.
class GeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { generated_ = std::make_unique<TableSet>(GenerateAll()); }
  static void TearDownTestSuite() { generated_.reset(); }
  static std::unique_ptr<TableSet> generated_;
};
std::unique_ptr<TableSet> GeneratorTest::generated_;

TEST_F(GeneratorTest, CommittedFilesPassEveryCheck) {
  TableSet t;
  std::vector<std::string> errors, missing;
  ASSERT_TRUE(ReadTables(ExcelDir(), t, errors, &missing)) << errors.front();
  // A table file that is not there is collected in its own list and does not show up as a read
  // error, so it needs this separate expectation.
  EXPECT_TRUE(missing.empty()) << missing.size() << " table files missing, first " << missing.front();
  Violations v = CheckAll(t);
  EXPECT_TRUE(v.empty()) << v.size() << " violations:\n" << Joined(v);
}

TEST_F(GeneratorTest, GeneratorReproducesCommittedFilesByteForByte) {
  // Every catalogued table has to be generated. The loop below visits only generated tables and
  // would not notice one left out.
  EXPECT_EQ(generated_->size(), TableCatalog().size());
  for (const auto& [name, tab] : *generated_) {
    std::string text, err;
    ASSERT_TRUE(TableToText(tab, text, err)) << err;
    // Binary mode turns off line end translation, which could otherwise hide or create a
    // difference on some platforms.
    std::ifstream f(ExcelDir() + "/" + name + ".jsonl", std::ios::binary);
    ASSERT_TRUE(f) << name << ".jsonl not committed";
    std::ostringstream ss;
    ss << f.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files; the table name
    // is enough to find it.
    EXPECT_TRUE(ss.str() == text) << name << ".jsonl differs from the generator's output";
  }
  // Two runs agree as well (no hidden state between runs).
  TableSet again = GenerateAll();
  // Compares the texts of both runs, which also covers column order and escaping, since that is
  // the form that gets committed.
  for (const auto& [name, tab] : *generated_) {
    std::string a, b, err;
    TableToText(tab, a, err);
    TableToText(again.at(name), b, err);
    EXPECT_TRUE(a == b) << name << " differs between two runs";
  }
}

// Without this baseline, a violation already in the generated set could pass for one caused by a
// planted fault.
TEST_F(GeneratorTest, CleanSetHasNoViolations) {
  Violations v = CheckAll(*generated_);
  EXPECT_TRUE(v.empty()) << Joined(v);
}

// Names no checker, because each edited set goes through CheckAll. The expected text therefore
// usually carries the table and key, to tell it from other violations.
struct Fault {
  const char* name;
  std::function<void(TableSet&)> plant;
  const char* expect;  // a piece of the violation that must be reported
};

TEST_F(GeneratorTest, CheckerNamesPlantedFaults) {
  // Some faults surface away from the edited cell: changing ExpCost of level 40 is reported at the
  // ExpSum of level 41, and setting DiffNum of chapter 20 to 2 lowers the stage total from 660 to
  // 655.
  const Fault faults[] = {
      {"dangling monster in a formation",
       [](TableSet& t) { RowOf(t, "Excel_Embattle", "10003")->Set("Position", "10001;19999"); },
       "Excel_Embattle 10003: monster 19999 not in Excel_role"},
      {"dangling skill on a monster", [](TableSet& t) { RowOf(t, "Excel_role", "10005")->Set("Skill1", "4999"); },
       "Excel_role 10005: skill 4999 not in Excel_skill"},
      {"dangling library in a scroll",
       [](TableSet& t) {
         auto& rows = t.at("Excel_Gacha_Library").rows;
         // Relies on library 113 being the last row. If libraries are added after it, this edit
         // removes another one and the expected text no longer fits.
         rows.pop_back();  // library 113, named by scroll 3086
       },
       "library 113 not in Excel_Gacha_Library"},
      {"duplicate key",
       [](TableSet& t) {
         auto& rows = t.at("Excel_role").rows;
         // Repeats the first row, key 10001, right behind itself. This also makes the table one
         // row too long, which may be reported as well without disturbing the search for the
         // duplicate.
         rows.insert(rows.begin() + 1, rows.front());
       },
       "Excel_role: duplicate key 10001"},
      {"stage codes out of order",
       [](TableSet& t) {
         Row* a = RowOf(t, "Excel_battle", "10002");
         Row* b = RowOf(t, "Excel_battle", "10003");
         // Has to be a copy of the text: Get returns a pointer to the cell, and the next line
         // overwrites that cell. After the swap row 10002 holds code 113 where 112 is due.
         std::string ca = *a->Get("ChapterName");
         a->Set("ChapterName", *b->Get("ChapterName"));
         b->Set("ChapterName", ca);
       },
       "Excel_battle 10002: ChapterName \"113\" out of order, expected stage code 112"},
      {"wrong row count", [](TableSet& t) { t.at("Excel_buff").rows.pop_back(); }, "Excel_buff: 17 rows, expected 18"},
      {"difficulties that do not add up",
       [](TableSet& t) { RowOf(t, "Excel_Chapter", "20")->Set("DiffNum", "2"); },
       "difficulties give 655 stages, expected 660"},
      {"experience sums that do not add up",
       [](TableSet& t) { RowOf(t, "Excel_LevelUp", "40")->Set("ExpCost", "1"); },
       "Excel_LevelUp 41: ExpSum"},
      {"wrong loaded flag", [](TableSet& t) { t.at("Excel_Gacha").loaded = true; }, "Excel_Gacha: loaded flag"},
      {"missing table", [](TableSet& t) { t.erase("Excel_Reel"); }, "missing table Excel_Reel"},
      {"fixed rule value changed", [](TableSet& t) { RowOf(t, "Excel_improve", "29")->Set("Increase", "400"); },
       "Excel_improve 29: Increase is \"400\", expected \"450\""},
      {"conversion item without an item row",
       [](TableSet& t) {
         auto& rows = t.at("Excel_GameProp").rows;
         // Removes the item row but leaves the row of Excel_PropUse that refers to it, so the
         // reference dangles.
         rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return *r.Get("ItemId") == "1003"; }),
                    rows.end());
       },
       "Excel_PropUse 1003: item 1003 not in Excel_GameProp"},
      {"key text with a leading zero",
       [](TableSet& t) { RowOf(t, "Excel_Break", "3")->Set("BreakLvl", "03"); },
       "key \"03\" is not a plain decimal number"},
  };
  for (const Fault& f : faults) {
    TableSet t = *generated_;
    f.plant(t);
    Violations v = CheckAll(t);
    bool found = std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(f.expect) != std::string::npos; });
    EXPECT_TRUE(found) << f.name << ": expected \"" << f.expect << "\", got:\n" << Joined(v);
  }
}

// An absent column and an empty one are different things: the first row has an empty Description,
// the second has none, and both must come back that way.
TEST(TableIoTest, RoundTripKeepsRawTextAbsentAndEmptyColumns) {
  Table tab{"Excel_buff", "buffid", true, {}};
  Row a;
  a.Set("buffid", "1").Set("BuffName", "缴械").Set("Description", "");
  Row b;
  b.Set("buffid", "2").Set("BuffName", "引号\"与\\反斜杠");
  tab.rows = {a, b};
  std::string text, err;
  ASSERT_TRUE(TableToText(tab, text, err)) << err;
  // Fixes the file format: one object per line, columns in the order they were set, a line end
  // after the last row, quotes and backslashes escaped, and Chinese text written as it is.
  EXPECT_EQ(text, "{\"buffid\":\"1\",\"BuffName\":\"缴械\",\"Description\":\"\"}\n"
                  "{\"buffid\":\"2\",\"BuffName\":\"引号\\\"与\\\\反斜杠\"}\n");
  Table back;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseTable("Excel_buff", "Excel_buff.jsonl", text, back, errors));
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.rows[0].cols, a.cols);
  EXPECT_EQ(back.rows[1].cols, b.cols);
  // Null, not a pointer to an empty string, is how a reader tells that the column was absent.
  EXPECT_EQ(back.rows[1].Get("Description"), nullptr);
  EXPECT_EQ(back.keyColumn, "buffid");
}

TEST(TableIoTest, MalformedInputNamesFileAndLine) {
  struct Case {
    const char* text;
    const char* expect;
  };
  // Line numbers start at 1. In the last case the JSON itself is valid and only the closing line
  // end is missing, so a file cut off at that point is refused.
  const Case cases[] = {
      {"{\"buffid\":\"1\"}\n{\"buffid\":2}\n", "Excel_buff.jsonl:2: value of buffid is not a string"},
      {"{\"buffid\":\"1\"}\n\n{\"buffid\":\"3\"}\n", "Excel_buff.jsonl:2: empty line"},
      {"{\"buffid\":\"1\"\n", "Excel_buff.jsonl:1: not valid JSON"},
      {"[\"1\"]\n", "Excel_buff.jsonl:1: not a JSON object"},
      {"{\"buffid\":\"1\"}", "Excel_buff.jsonl:1: last line has no line end"},
  };
  for (const Case& c : cases) {
    Table tab;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTable("Excel_buff", "Excel_buff.jsonl", c.text, tab, errors)) << c.text;
    ASSERT_FALSE(errors.empty());
    // Compares the whole first message; further errors after it would be accepted.
    EXPECT_EQ(errors.front(), c.expect);
  }
  Table tab;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseTable("Excel_nothing", "x.jsonl", "", tab, errors));
}

TEST(TableIoTest, WriteRefusesInvalidTextAndLeavesFolderUntouched) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal that follows clears leftovers of an earlier process with the same id.
  fs::path dir = fs::temp_directory_path() / ("tablegen_io_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  TableSet t;
  t["Excel_buff"] = Table{"Excel_buff", "buffid", true, {}};
  Row good;
  good.Set("buffid", "1");
  t["Excel_buff"].rows.push_back(good);
  t["Excel_role"] = Table{"Excel_role", "MonsterId", true, {}};
  Row bad;
  // The bytes FF and FE cannot occur in UTF-8, so this name has no valid text form.
  bad.Set("MonsterId", "10001").Set("MonsterName", std::string("\xff\xfe"));
  t["Excel_role"].rows.push_back(bad);
  std::string err;
  EXPECT_FALSE(WriteTables(t, dir.string(), err));
  EXPECT_NE(err.find("Excel_role row 1"), std::string::npos) << err;
  // The valid table must not be written either. Writing table by table and stopping at the bad one
  // could leave a folder with a mix of new and old files.
  EXPECT_FALSE(fs::exists(dir / "Excel_buff.jsonl"));
  t.erase("Excel_role");
  // The test never creates the folder, so writing has to do it.
  ASSERT_TRUE(WriteTables(t, dir.string(), err)) << err;
  TableSet back;
  std::vector<std::string> errors;
  // Only one table file exists here, and reading still succeeds: absent files are no error for a
  // caller that does not ask for the list of missing ones.
  EXPECT_TRUE(ReadTables(dir.string(), back, errors));
  EXPECT_EQ(back.at("Excel_buff").rows.size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tablegen
