/*
 * Exercises table loading and the lookup getters on small line-per-row JSON files written to a
 * temp folder. ExcelDir first writes an empty file for every loaded table, a test then replaces
 * the ones it needs, and Load() has to come after those writes. The fixture does this anew for
 * each of its tests with one common data set, so changing a row there can shift expectations in
 * several tests. The ExcelManagerLoad tests build their own folder, log and manager to cover
 * refused files, irregular but legal rows, and a file outside the loaded list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "tests/excel/ExcelReference.h"

namespace fs = std::filesystem;
using game::ExcelManager;
using game::ExcelRowList;

namespace {

// A data root in a fresh temp folder holding every loaded table, empty unless
// a test writes rows into it.
class ExcelDir {
 public:
  // Must run while a test is running, because current_test_info() is null otherwise and its name
  // goes into the folder name. The process id keeps parallel test processes apart, and the counter
  // keeps apart several folders made in one process, as the case loops below do.
  ExcelDir() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("excel_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" + info->name());
    // A process id can come round again, so a folder left by a run that died is cleared first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Excel");
    // A missing file makes Load() fail, while an empty one loads as a table without rows. Every
    // loaded table therefore needs a file before a test adds its own rows.
    for (const auto& t : ExcelManager::LoadedTables()) Write(std::string(t.name), "");
  }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor, which
  // would end the whole test program.
  ~ExcelDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Replaces the whole file, so a second call for the same table drops the earlier rows. Binary
  // mode keeps "\r\n" and odd bytes exactly as given, and the temporary stream is closed by the
  // end of the statement, so the text is on disk on return.
  void Write(const std::string& table, const std::string& text) const {
    std::ofstream(root_ / "Excel" / (table + ".jsonl"), std::ios::binary) << text;
  }
  void Remove(const std::string& table) const { fs::remove(root_ / "Excel" / (table + ".jsonl")); }
  std::string Root() const { return root_.string(); }
  std::string PathOf(const std::string& table) const { return (root_ / "Excel" / (table + ".jsonl")).string(); }

 private:
  fs::path root_;
};

// Reduces a list to its row keys in list order, so one comparison checks both membership and
// sorting.
std::vector<std::string> Keys(const ExcelRowList& rows) {
  std::vector<std::string> out;
  for (const auto* r : rows) out.emplace_back(r->Key());
  return out;
}

class ExcelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Number "002" has to read as 2 and Leader "1.0" as 1, while Leader "x" is no number. Remark
    // is empty in the first row and absent from the others, which the lookup test tells apart. Key
    // "9" comes last here and in text order but first in numeric order.
    dir_.Write("Excel_role",
               R"({"MonsterId":"10001","Name":"史莱姆","Number":"002","Leader":"0","Remark":""})" "\n"
               R"({"MonsterId":"10002","Number":"1","Leader":"1.0"})" "\n"
               R"({"MonsterId":"10003","Number":"2","Leader":"1"})" "\n"
               R"({"MonsterId":"9","Number":"3","Leader":"x"})" "\n");
    // File order 2, 10, 1, text order 1, 10, 2 and numeric order 1, 2, 10 all differ, so a list
    // sorted the wrong way shows. The CRLF ending and the blank line must not disturb the rows.
    dir_.Write("Excel_Guide", "{\"id\":\"2\"}\n{\"id\":\"10\"}\r\n\n{\"id\":\"1\"}\n");
    dir_.Write("Excel_BagUnlock",
               R"({"BagLvl":"1","BagNum":"10.0","Cost":"5"})" "\n"
               R"({"BagLvl":"2","BagNum":"15","Cost":"10"})" "\n"
               R"({"BagLvl":"3","BagNum":"junk","Cost":"20"})" "\n"
               R"({"BagLvl":"4","Cost":"40"})" "\n");
    dir_.Write("Excel_battle",
               R"({"ChapterId":"10002","ChapterName":"112","Gold":"7"})" "\n"
               R"({"ChapterId":"10001","ChapterName":"111","Gold":"5"})" "\n");
    dir_.Write("Excel_LevelUp",
               R"({"Id":"1","Class":"1","Level":"22","ExpSum":"13860"})" "\n"
               R"({"Id":"2","Class":"2","Level":"1","ExpSum":"31411059800625"})" "\n");
    // The open-ended band is first in the file but has the highest id.
    dir_.Write("Excel_PvP_Reward",
               R"({"id":"9","StartRank":"501","EndRank":"-1","Reward":"open"})" "\n"
               R"({"id":"1","StartRank":"1","EndRank":"1","Reward":"first"})" "\n"
               R"({"id":"2","StartRank":"2","EndRank":"4","Reward":"2-4"})" "\n"
               R"({"id":"3","StartRank":"5","EndRank":"10","Reward":"5-10"})" "\n"
               R"({"id":"4","StartRank":"11","EndRank":"500","Reward":"11-500"})" "\n");
    // Type 1 has ids 3, 1 and 10 in file order, so neither file order nor text order (1, 10, 3)
    // passes for the numeric order 1, 3, 10.
    dir_.Write("Excel_Achievement",
               R"({"Id":"3","TaskType":"1"})" "\n"
               R"({"Id":"1","TaskType":"1"})" "\n"
               R"({"Id":"2","TaskType":"4"})" "\n"
               R"({"Id":"10","TaskType":"1"})" "\n");
    dir_.Write("Excel_AchievementInfo", R"({"TaskType":"1","Name":"a"})" "\n" R"({"TaskType":"4","Name":"b"})" "\n");
    // Id 1 is there to catch substring matching: "1" occurs inside "8;9;10;11" but is not one of
    // its fields.
    dir_.Write("Excel_Act_charge_lib", R"({"ID":"8"})" "\n" R"({"ID":"9"})" "\n" R"({"ID":"10"})" "\n"
                                       R"({"ID":"11"})" "\n" R"({"ID":"1"})" "\n");
    // "015" equals 15 as a number but not as text, so row 4 shows which comparison the type filter
    // uses.
    dir_.Write("Excel_Activity", R"({"ID":"20","ActivityType":"15"})" "\n" R"({"ID":"7","ActivityType":"15"})" "\n"
                                 R"({"ID":"3","ActivityType":"1"})" "\n" R"({"ID":"4","ActivityType":"015"})" "\n");
    // Recipes 1 and 3 tie on Number 2 ("2" and "002"); 5 has no role row.
    dir_.Write("Excel_Sacrifice",
               R"({"Id":"1","Show":"1","Preview":"10003"})" "\n"
               R"({"Id":"2","Show":"0","Preview":"10002"})" "\n"
               R"({"Id":"5","Show":"1","Preview":"99999"})" "\n"
               R"({"Id":"3","Show":"4","Preview":"10001"})" "\n"
               R"({"Id":"4","Show":"1","Preview":"10002"})" "\n"
               R"({"Id":"6","Show":"1","Preview":"9"})" "\n");
    dir_.Write("Excel_Audio", R"({"Id":"1","Panel":"MainPanel"})" "\n" R"({"Id":"2","Panel":"LoginPanel"})" "\n"
                              R"({"Id":"3","Panel":"MainPanel"})" "\n");
    dir_.Write("Excel_OpenFunc", R"({"id":"1","OpenLevel":"111"})" "\n" R"({"id":"2","OpenLevel":"125"})" "\n");
    dir_.Write("Excel_MsgInfo", R"({"MsgId":"10021","MsgInfo":"通关[ff5500]%s[-]开启"})" "\n");
    // A fatal failure in SetUp keeps the test body from running on a manager without tables. The
    // empty check is needed because back() on an empty list is undefined.
    ASSERT_TRUE(xl_.Load()) << (log_.Lines().empty() ? "" : log_.Lines().back().text);
  }

  // Declaration order matters: xl_ is built from dir_ and log_, so both must stand above it.
  ExcelDir dir_;
  host::Log log_;
  ExcelManager xl_{dir_.Root(), log_};
};

// Whole numbers, whole doubles and text all lead to the same key text: 10001.0 finds "10001",
// while 10001.5 finds nothing. An empty cell gives "", but an absent cell, column or row gives
// nullopt, and callers can rely on that difference.
TEST_F(ExcelManagerTest, LookupByKeyTextOrWholeNumber) {
  using V = std::optional<std::string_view>;
  struct Case {
    game::ExcelId id;
    const char* column;
    V want;
  };
  const Case cases[] = {
      {10001, "MonsterId", "10001"},
      {int64_t{10001}, "MonsterId", "10001"},
      {10001.0, "MonsterId", "10001"},
      {"10001", "MonsterId", "10001"},
      {std::string("10001"), "Name", "史莱姆"},
      {"010001", "MonsterId", std::nullopt},  // key text is used unchanged
      {10001.5, "MonsterId", std::nullopt},
      {10001, "Remark", ""},                  // present but empty
      {10002, "Remark", std::nullopt},        // absent in this row
      {10001, "stock", std::nullopt},         // no such column in the table
      {10004, "MonsterId", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(xl_.GetExcel_role(c.id, c.column), c.want) << c.id.Text() << " " << c.column;
  // The colour tags and the %s come back as stored, with no formatting applied by the getter.
  EXPECT_EQ(xl_.GetExcel_MsgInfo(10021, "MsgInfo"), "通关[ff5500]%s[-]开启");

  // Number() reads the cell "002" as 2, although Get-style lookups hand out the text unchanged.
  const game::ExcelRow* row = xl_.Table("Excel_role")->Find(10001);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Key(), "10001");
  EXPECT_EQ(row->Number("Number"), 2);
  EXPECT_EQ(xl_.Table("Excel_Gacha"), nullptr);  // shipped but never loaded
}

// These getters search a column other than the row key and compare by value, so differently
// written numbers match. A cell that is absent or not a number matches nothing.
TEST_F(ExcelManagerTest, NumericScansCompareNumbers) {
  using V = std::optional<std::string_view>;
  struct Case {
    game::ExcelId arg;
    V want;
  };
  // 10, "10.00" and "010" all meet the stored "10.0" and give Cost "5". Asking for 0 shows that
  // "junk" and the missing BagNum are not taken as zero.
  const Case bag[] = {
      {10, "5"}, {"10", "5"}, {"10.00", "5"}, {"010", "5"}, {15.0, "10"},
      {0, std::nullopt},       // "junk" and an absent column are not 0
      {"abc", std::nullopt}, {"", std::nullopt}, {20, std::nullopt},
  };
  for (const auto& c : bag) EXPECT_EQ(xl_.GetExcel_BagUnlock(c.arg, "Cost"), c.want) << c.arg.Text();

  // The argument is matched with ChapterName, not with the key ChapterId: 111 finds the row keyed
  // 10001, whose Gold is 5.
  EXPECT_EQ(xl_.GetExcel_battle(111, "Gold"), "5");
  EXPECT_EQ(xl_.GetExcel_battle("0111", "Gold"), "5");  // leading zero finds the same stage
  EXPECT_EQ(xl_.GetExcel_battle("112", "Gold"), "7");
  EXPECT_EQ(xl_.GetExcel_battle(113, "Gold"), std::nullopt);

  // Arguments are Class, then Level. The second result, 31411059800625, is too large for 32 bits
  // and comes back digit for digit as text.
  EXPECT_EQ(xl_.GetExcel_LevelUp(1, 22, "ExpSum"), "13860");
  EXPECT_EQ(xl_.GetExcel_LevelUp("2", "1.0", "ExpSum"), "31411059800625");
  EXPECT_EQ(xl_.GetExcel_LevelUp(1, 1, "ExpSum"), std::nullopt);  // both must match
  EXPECT_EQ(xl_.GetExcel_LevelUp(2, 22, "ExpSum"), std::nullopt);
}

// Both ends of a band belong to it: 4 still gives "2-4" and 5 starts "5-10". EndRank -1 marks the
// band without an upper end. Ranks 0 and -5 lie in no closed band and also get that row, while
// text that is no number gets nothing.
TEST_F(ExcelManagerTest, RankBandEdgesAndOpenEnd) {
  struct Case {
    game::ExcelId rank;
    std::optional<std::string_view> want;
  };
  const Case cases[] = {
      {1, "first"}, {2, "2-4"}, {4, "2-4"}, {5, "5-10"}, {7, "5-10"}, {10, "5-10"}, {11, "11-500"},
      {500, "11-500"}, {501, "open"}, {100000, "open"}, {0, "open"}, {-5, "open"}, {"abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(xl_.GetExcel_PvP_Reward(c.rank, "Reward"), c.want) << c.rank.Text();
}

// List getters sort by number whatever the file order. For the recipes the sort value is the
// Number of the role named in Preview: recipe 4 has 1, recipes 1 and 3 both have 2, recipe 6 has
// 3, and recipe 5 finds no role, which gives 4, 1, 3, 6, 5.
TEST_F(ExcelManagerTest, SortedListsAreNumericStableAndFresh) {
  ExcelRowList guides = xl_.GetExcel_GuideList();
  EXPECT_EQ(Keys(guides), (std::vector<std::string>{"1", "2", "10"}));  // numeric, not text order
  std::reverse(guides.begin(), guides.end());                          // caller owns the array
  EXPECT_EQ(Keys(xl_.GetExcel_GuideList()), (std::vector<std::string>{"1", "2", "10"}));
  // After the reversal, row 1 is at the back. The pointer must equal the one held by the table, so
  // a list is no use once the manager is gone.
  EXPECT_EQ(guides.back(), xl_.Table("Excel_Guide")->FindKey("1"));  // rows are shared, not copied

  EXPECT_EQ(Keys(xl_.GetExcel_roleList()), (std::vector<std::string>{"9", "10001", "10002", "10003"}));
  EXPECT_EQ(Keys(xl_.GetExcel_PvP_RewardList()), (std::vector<std::string>{"1", "2", "3", "4", "9"}));

  // Show "0" is left out; ties on Number keep file order; unknown preview last.
  EXPECT_EQ(Keys(xl_.GetExcel_SacrificeByPreview()), (std::vector<std::string>{"4", "1", "3", "6", "5"}));

  EXPECT_EQ(Keys(xl_.GetExcel_AchievementByType("1")), (std::vector<std::string>{"1", "3", "10"}));
  // The type is compared as text, so "01" does not find type "1", unlike the numeric scans above.
  EXPECT_TRUE(xl_.GetExcel_AchievementByType("01").empty());
  EXPECT_EQ(Keys(xl_.GetExcel_ActivityByType("15")), (std::vector<std::string>{"7", "20"}));
  EXPECT_TRUE(xl_.GetExcel_ActivityByType("99").empty());

  const std::vector<std::string> lib{"8", "9", "10", "11"};
  EXPECT_EQ(Keys(xl_.GetExcel_Act_charge_libByType("8;9;10;11")), lib);
  // Order in the argument does not matter: the ids come back sorted as 8, 9, 10, 11, and 77 is
  // skipped without an error.
  EXPECT_EQ(Keys(xl_.GetExcel_Act_charge_libByType(";11;;8;10;9;77;")), lib);  // empty fields, unknown id
  EXPECT_TRUE(xl_.GetExcel_Act_charge_libByType("").empty());
}

// Covers getters that compare text exactly, the leader filter that compares numbers, and the maps.
// The ASSERT lines guard the dereferences that follow them.
TEST_F(ExcelManagerTest, TextScansFiltersMapsAndCount) {
  ASSERT_NE(xl_.GetExcel_AchievementById("1"), nullptr);
  EXPECT_EQ(xl_.GetExcel_AchievementById("1")->Key(), "1");
  EXPECT_EQ(xl_.GetExcel_AchievementById("01"), nullptr);
  ASSERT_NE(xl_.GetExcel_AchievementInfoById("4"), nullptr);
  EXPECT_EQ(xl_.GetExcel_AchievementInfoById("4")->Get("Name"), "b");

  // The result matches the number of rows of that type with a lower id. Type 1 has ids 1, 3 and
  // 10, so they give 0, 1 and 2, although 3 is first in the file. An unknown type or a non-numeric
  // id also gives 0, so 0 alone does not prove a match.
  EXPECT_EQ(xl_.GetExcel_AchievementNumberById("1", 1), 0);
  EXPECT_EQ(xl_.GetExcel_AchievementNumberById("1", 3), 1);
  EXPECT_EQ(xl_.GetExcel_AchievementNumberById("1", "10"), 2);
  EXPECT_EQ(xl_.GetExcel_AchievementNumberById("01", 10), 0);
  EXPECT_EQ(xl_.GetExcel_AchievementNumberById("1", "x"), 0);

  auto leaders = xl_.GetExcel_roleByLeader(1);
  ASSERT_EQ(leaders.size(), 2u);  // "1" and "1.0"; "x" is no number
  EXPECT_EQ(leaders.begin()->first, "10002");
  // One row, 10001: the Leader "x" of row 9 is not read as zero.
  EXPECT_EQ(xl_.GetExcel_roleByLeader("0").size(), 1u);

  auto audio = xl_.GetExcel_AudioByPanel("MainPanel");
  EXPECT_EQ(audio.size(), 2u);
  EXPECT_TRUE(xl_.GetExcel_AudioByPanel("mainpanel").empty());
  // The fixture has four achievement rows but two task types, so 2 is not the row count of
  // Excel_Achievement.
  EXPECT_EQ(xl_.GetExcel_AchievementALL().size(), 2u);

  const auto& open = xl_.GetExcel_AllOpenFunc();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open.find("2")->second->Get("OpenLevel"), "125");
  // Two calls return the same object, unlike the list getters, which build a new array per call.
  EXPECT_EQ(&open, &xl_.GetExcel_AllOpenFunc());
  EXPECT_GT(xl_.MemoryBytes(), 0u);
}

// A single bad file makes the whole load fail, whatever the state of the other tables. The
// repeated key case expects the file name without a line number, while the other content errors
// name the line.
TEST(ExcelManagerLoad, BadFileStopsLoadWithOneLineNamingIt) {
  struct Case {
    const char* name;
    const char* table;
    const char* text;  // nullptr: file removed
    const char* mention;
  };
  const Case cases[] = {
      {"missing", "Excel_skill", nullptr, "Excel_skill.jsonl"},
      {"bad json", "Excel_buff", "{\"buffid\":\"1\"}\n{\"buffid\":\"2\"}\n{\"buffid\":\"3\",\n", "Excel_buff.jsonl:3"},
      {"not object", "Excel_buff", "[\"1\"]\n", "Excel_buff.jsonl:1"},
      {"number value", "Excel_buff", "{\"buffid\":\"1\"}\n{\"buffid\":2}\n", "Excel_buff.jsonl:2"},
      {"no key", "Excel_Sign", "{\"Date\":\"1\"}\n{\"Reward\":\"1\"}\n", "Excel_Sign.jsonl:2"},
      {"repeated key", "Excel_Sign", "{\"Date\":\"1\"}\n{\"Date\":\"1\"}\n", "Excel_Sign.jsonl"},
      {"bad utf-8", "Excel_MsgInfo", "{\"MsgId\":\"1\",\"Msg\":\"\xff\"}\n", "Excel_MsgInfo.jsonl:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExcelDir dir;
    if (c.text)
      dir.Write(c.table, c.text);
    else
      dir.Remove(c.table);
    host::Log log;
    ExcelManager xl(dir.Root(), log);
    EXPECT_FALSE(xl.Load());
    // Exactly one line also means that loading reports nothing else on the way. It is an ASSERT
    // because the checks below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(c.mention), std::string::npos) << log.Lines()[0].text;
    EXPECT_FALSE(xl.Loaded());
    EXPECT_EQ(xl.GetExcel_role(10001, "MonsterId"), std::nullopt);  // getters give nothing, never crash
    EXPECT_TRUE(xl.GetExcel_roleList().empty());
  }
}

TEST(ExcelManagerLoad, UnreadableFileOrNoFileStopsLoadWithOneLineNamingIt) {
  struct Case {
    const char* name;
    // A plain function pointer suffices, as the lambdas in the table capture nothing.
    void (*spoil)(const fs::path& file);
    const char* what;
  };
  // A folder counts as a missing file, while a link loop or a refused open counts as unreadable.
  // The link target is the bare file name, resolved in the link's own folder, so it leads back to
  // itself.
  const Case cases[] = {
      {"folder in its place", [](const fs::path& f) { fs::create_directory(f); }, "missing"},
      {"link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "unreadable"},
      {"no read permission", [](const fs::path& f) {
         // The temporary stream closes before the permissions are dropped, so the file does hold a
         // valid row and the refusal can come from access alone.
         std::ofstream(f) << "{\"skillid\":\"1\"}\n";
         fs::permissions(f, fs::perms::none);
       }, "unreadable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The string_view makes == compare characters; two const char* would compare addresses.
    if (std::string_view(c.name) == "no read permission" && ::geteuid() == 0) continue;  // root reads anyway
    ExcelDir dir;
    // The empty file written by ExcelDir has to go first, since neither a folder nor a link can be
    // created over it.
    dir.Remove("Excel_skill");
    c.spoil(dir.PathOf("Excel_skill"));
    host::Log log;
    ExcelManager xl(dir.Root(), log);
    EXPECT_FALSE(xl.Load());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(std::string(c.what) + ": " + dir.PathOf("Excel_skill")), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_FALSE(xl.Loaded());
  }
}

// Each bad line comes third, after a good row and a blank line with a CRLF
// ending, so the line number counts every line of the file.
TEST(ExcelManagerLoad, MalformedLineStopsLoadWithOneLineNamingFileAndLine) {
  // The line is a std::string so that it can be joined between the good rows; what is the part of
  // the message that tells the cause.
  struct Case {
    const char* name;
    std::string line;
    const char* what;
  };
  const Case cases[] = {
      // Cut short.
      {"truncated after a comma", R"({"buffid":"2",)", "not valid JSON"},
      {"truncated inside a value", R"({"buffid":"2","bufftype":"3)", "not valid JSON"},
      {"truncated inside a key", R"({"buffid":"2","buff)", "not valid JSON"},
      {"no closing brace", R"({"buffid":"2")", "not valid JSON"},
      {"empty value slot", R"({"buffid":"2","bufftype":})", "value of \"bufftype\""},
      // Cells that are not text.
      {"number cell", R"({"buffid":"2","bufftype":3})", "value of \"bufftype\" is not text"},
      {"negative number cell", R"({"buffid":"2","bufftype":-5})", "value of \"bufftype\" is not text"},
      {"null cell", R"({"buffid":"2","bufftype":null})", "value of \"bufftype\" is not text"},
      {"true cell", R"({"buffid":"2","bufftype":true})", "value of \"bufftype\" is not text"},
      {"object cell", R"({"buffid":"2","bufftype":{"a":"1"}})", "value of \"bufftype\" is not text"},
      {"array cell", R"({"buffid":"2","bufftype":["1"]})", "value of \"bufftype\" is not text"},
      {"number key cell", R"({"buffid":2})", "value of \"buffid\" is not text"},
      // Bytes that are not UTF-8 text, raw control characters, bad escapes.
      {"stray byte", "{\"buffid\":\"2\",\"n\":\"a\xff\"}", "not valid UTF-8"},
      {"overlong form", "{\"buffid\":\"2\",\"n\":\"\xc0\xaf\"}", "not valid UTF-8"},
      {"cut multibyte", "{\"buffid\":\"2\",\"n\":\"\xe5\x8f\"}", "not valid UTF-8"},
      {"encoded surrogate", "{\"buffid\":\"2\",\"n\":\"\xed\xa0\x80\"}", "not valid UTF-8"},
      {"bad byte in a key", "{\"buffid\":\"2\",\"n\xfe\":\"1\"}", "not valid UTF-8"},
      {"raw control character", "{\"buffid\":\"2\",\"n\":\"a\x01z\"}", "control character"},
      {"raw tab", "{\"buffid\":\"2\",\"n\":\"a\tz\"}", "control character"},
      {"raw unit separator", "{\"buffid\":\"2\",\"n\":\"\x1f\"}", "control character"},
      {"lone surrogate escape", R"({"buffid":"2","n":"\ud800"})", "not valid JSON"},
      {"unknown escape", R"({"buffid":"2","n":"\x41"})", "not valid JSON"},
      {"short unicode escape", R"({"buffid":"2","n":"\u12"})", "not valid JSON"},
      // Not one object alone on its line.
      {"array line", R"(["2"])", "not a JSON object"},
      {"text line", R"("2")", "not a JSON object"},
      {"text after the object", R"({"buffid":"2"} x)", "not valid JSON"},
      {"two objects", R"({"buffid":"2"}{"buffid":"3"})", "not valid JSON"},
      {"trailing comma", R"({"buffid":"2"},)", "not valid JSON"},
      {"comma before the brace", R"({"buffid":"2",})", "not valid JSON"},
      // Wrong set of columns.
      {"repeated column", R"({"buffid":"2","bufftype":"1","bufftype":"3"})", "column \"bufftype\" repeated"},
      {"repeated key column", R"({"buffid":"2","buffid":"3"})", "column \"buffid\" repeated"},
      {"repeated column, escaped", R"({"buffid":"2","n":"1","\u006e":"3"})", "column \"n\" repeated"},
      {"empty object", "{}", "no key column \"buffid\""},
      {"key column missing", R"({"bufftype":"1","n":"2"})", "no key column \"buffid\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExcelDir dir;
    // A good row also follows the bad line, so a line cut short must be refused by itself and not
    // be completed from the next one.
    dir.Write("Excel_buff", "{\"buffid\":\"1\",\"bufftype\":\"0\",\"n\":\"x\"}\r\n  \r\n" + c.line + "\n{\"buffid\":\"9\"}\n");
    host::Log log;
    ExcelManager xl(dir.Root(), log);
    EXPECT_FALSE(xl.Load());
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines()[0];
    EXPECT_EQ(line.level, host::LogLevel::Error);
    EXPECT_NE(line.text.find(dir.PathOf("Excel_buff") + ":3: "), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.what), std::string::npos) << line.text;
    EXPECT_FALSE(xl.Loaded());
    // Row 1 was valid and stood before the bad line, yet it is not served: a failed load exposes
    // no partly read table.
    EXPECT_EQ(xl.GetExcel_buff(1, "bufftype"), std::nullopt);
  }
}

// Rows with escapes, reordered, missing or extra columns, an escaped column
// name, spacing, CRLF endings, blank lines and a byte order mark read exactly
// as a plain JSON reading of the same file does. Rows may lack columns or carry
// more than others: that is not an error.
TEST(ExcelManagerLoad, IrregularRowsReadLikeAPlainJsonReading) {
  ExcelDir dir;
  // The byte order mark stands before the first row only. Rows 3 and 4 lack columns, row 5 adds
  // Remark, row 6 spells "name" with an escape, and row 9 ends the file without a newline.
  const std::string skill =
      "\xEF\xBB\xBF{\"skillid\":\"1\",\"name\":\"火球\",\"desc\":\"a\\\"b\\\\c\\/d\\ne\\tf\",\"pow\":\"10\"}\r\n"
      "{\"skillid\":\"2\",\"name\":\"\\u00e9\\ud83d\\ude00\",\"desc\":\"\",\"pow\":\"-5\"}\n"
      "\n"
      "  \t \n"
      "{\"pow\":\"7\",\"skillid\":\"3\",\"name\":\"reordered\"}\n"
      "{\"skillid\":\"4\",\"pow\":\"1\"}\n"
      "{\"skillid\":\"5\",\"name\":\"extra\",\"desc\":\"d\",\"pow\":\"2\",\"Remark\":\"只给策划看\"}\n"
      "{\"skillid\":\"6\",\"na\\u006de\":\"escaped name\",\"desc\":\"d\",\"pow\":\"3\"}\n"
      " { \"skillid\" : \"7\" , \"name\" : \"spaced\" }  \t\n"
      "{\"skillid\":\"8\",\"\":\"empty name\",\"name\":\"\\\\\"}\n"
      "{\"skillid\":\"9\",\"name\":\"no newline at the end\"}";
  dir.Write("Excel_skill", skill);
  host::Log log;
  ExcelManager xl(dir.Root(), log);
  ASSERT_TRUE(xl.Load()) << log.Lines().back().text;
  // Checks all rows and cells against the reference reader; the values below are fixed by hand, so
  // a mistake common to both readers would still show.
  excel_test::ExpectTableMatchesFile(*xl.Table("Excel_skill"), dir.PathOf("Excel_skill"));

  EXPECT_EQ(xl.GetExcel_skill(1, "desc"), "a\"b\\c/d\ne\tf");
  EXPECT_EQ(xl.GetExcel_skill(2, "name"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(xl.GetExcel_skill(2, "desc"), "");
  EXPECT_EQ(xl.GetExcel_skill(4, "name"), std::nullopt);
  EXPECT_EQ(xl.GetExcel_skill(5, "Remark"), "只给策划看");
  EXPECT_EQ(xl.GetExcel_skill(6, "name"), "escaped name");
  EXPECT_EQ(xl.GetExcel_skill(7, "name"), "spaced");
  // An empty column name is legal and can be looked up like other names.
  EXPECT_EQ(xl.GetExcel_skill(8, ""), "empty name");
  EXPECT_EQ(xl.GetExcel_skill(9, "name"), "no newline at the end");
  // Nine rows from eleven lines: the empty line and the one with just spaces and a tab add none.
  EXPECT_EQ(xl.Table("Excel_skill")->Size(), 9u);
}

// The broken Excel_Gacha file would fail the load if it were parsed. The count of 44 has to be
// updated together with the list of loaded tables.
TEST(ExcelManagerLoad, TablesThatAreNotReadAreNeverOpened) {
  ExcelDir dir;
  dir.Write("Excel_Gacha", "this is not json\n");
  host::Log log;
  ExcelManager xl(dir.Root(), log);
  EXPECT_TRUE(xl.Load());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(ExcelManager::LoadedTables().size(), 44u);
}

}  // namespace
