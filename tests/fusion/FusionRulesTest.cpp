// The recipe search's four passes over a small fusion table, the experience
// a consumed monster gives back, and what counts as untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Logic/ExcelManager.h"
#include "Logic/FusionRules.h"
#include "Logic/GameDataManager.h"
#include "host/Log.h"
#include "host/NumberText.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder of small JSON-lines tables, which SetUp writes and ExcelManager
// loads before the test body runs; TearDown deletes it.
class FusionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // remove_all clears what an earlier run with the same id left.
    root_ = fs::temp_directory_path() / ("fusion_rules_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Excel");
    // Each listed table first gets an empty file. Opening an ofstream truncates, so the three
    // writes below replace their empty files with rows.
    for (const auto& t : game::ExcelManager::LoadedTables()) Write(std::string(t.name), "");
    // 10001 and 10003 are dragons (3), 10002 and 10004 beasts (5).
    Write("Excel_role", R"({"MonsterId":"10001","Category":"3"})" "\n" R"({"MonsterId":"10002","Category":"5"})" "\n"
                        R"({"MonsterId":"10003","Category":"3"})" "\n" R"({"MonsterId":"10004","Category":"5"})" "\n");
    // Rows stand out of id order on purpose: 12 comes before 11, so a search taking the first
    // match in the file would give 12 for 10003+10004, not the expected 11.
    Write("Excel_Sacrifice",
          R"({"Id":"40","MajorMonster":"10001","MinorMonster":"10002","Preview":"10090","Cost":"500","Show":"1"})" "\n"
          R"({"Id":"7","MajorMonster":"10001","MinorMonster":"5","Preview":"10091","Cost":"100","Show":"1"})" "\n"
          R"({"Id":"9","MajorMonster":"3","MinorMonster":"10002","Preview":"10092","Cost":"100","Show":"1"})" "\n"
          R"({"Id":"12","MajorMonster":"3","MinorMonster":"5","Preview":"10094","Cost":"0","Show":"1"})" "\n"
          R"({"Id":"11","MajorMonster":"3","MinorMonster":"5","Preview":"10093","Cost":"0","Show":"1"})" "\n"
          R"({"Id":"20","MajorMonster":"10003","MinorMonster":"10003","Preview":"10095","Cost":"0","Show":"0"})" "\n");
    Write("Excel_LevelUp", R"({"Id":"2","Class":"1","Level":"2","ExpSum":"1"})" "\n"
                           R"({"Id":"3","Class":"1","Level":"3","ExpSum":"2"})" "\n");
    excel_ = std::make_unique<game::ExcelManager>(root_.string(), log_);
    ASSERT_TRUE(excel_->Load());
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed delete there instead of throwing, so
    // cleaning up cannot fail a test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& table, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is on file before Load
    // reads it.
    std::ofstream(root_ / "Excel" / (table + ".jsonl"), std::ios::binary) << text;
  }

  fs::path root_;
  // Declared before excel_ and so destroyed after it, because the manager is constructed with this
  // log.
  host::Log log_;
  std::unique_ptr<game::ExcelManager> excel_;
};

TEST_F(FusionRules, ExactIdsBeforeCategoriesThenTheLowestIdOfAPass) {
  const game::FusionRecipes recipes(*excel_);
  struct Case {
    int64_t main, vice, id, preview;
    double cost;
  } cases[] = {
      {10001, 10002, 40, 10090, 500},  // pass 1 wins over pass 2's lower id 7
      {10001, 10004, 7, 10091, 100},   // pass 2: the vice by its category
      {10003, 10002, 9, 10092, 100},   // pass 3: the main by its category
      {10003, 10004, 11, 10093, 0},    // pass 4: two rows, the lower id
      {10003, 10003, 20, 10095, 0},    // a recipe the list hides still fuses
      {10002, 10001, -1, 10002, 0},    // the slots swapped: nothing, the main shown
  };
  for (const Case& c : cases) {
    const game::RecipeFound f = recipes.SearchMonsters(c.main, c.vice);
    EXPECT_EQ(f.id, c.id) << c.main << "+" << c.vice;
    EXPECT_EQ(f.preview, c.preview) << c.main << "+" << c.vice;
    EXPECT_EQ(f.cost, c.cost) << c.main << "+" << c.vice;
  }
}

TEST_F(FusionRules, TheRebateIsNotRoundedAndUntouchedMeansAllFiveFresh) {
  auto m = [](const char* rec) { return game::GameDataManager::GetUserMonster(rec); };
  // Level 2 has ExpSum 1 and level 3 has ExpSum 2, so the rebates are 0.8 and 1.6, together 2.4.
  // Rounding each one first would give 1 + 2 = 3.
  const double rebate = game::RebateOf(*excel_, *m("2;10001;2;1;0;1;0;0;0;0;0;0;0")) +
                        game::RebateOf(*excel_, *m("3;10002;3;1;0;1;0;0;0;0;0;0;0"));
  // Compared as text because a binary sum of 0.8 and 1.6 need not equal the literal 2.4.
  EXPECT_EQ(host::NumberText(rebate), "2.4");
  EXPECT_EQ(game::RebateOf(*excel_, *m("4;10002;9;9;0;1;0;0;0;0;0;0;0")), 0);  // no level-up row
  // The false records each change one field of the first, from the third (level) to the seventh,
  // so a check that skips one of the five fails on its own row.
  struct Case {
    const char* record;
    bool pristine;
  } cases[] = {{"1;10001;1;1;0;1;0;0;0;0;0;0;0", true},  {"1;10001;2;1;0;1;0;0;0;0;0;0;0", false},
               {"1;10001;1;2;0;1;0;0;0;0;0;0;0", false}, {"1;10001;1;1;1;1;0;0;0;0;0;0;0", false},
               {"1;10001;1;1;0;2;0;0;0;0;0;0;0", false}, {"1;10001;1;1;0;1;1;0;0;0;0;0;0", false}};
  for (const Case& c : cases) EXPECT_EQ(game::IsPristine(*m(c.record)), c.pristine) << c.record;
}

}  // namespace
