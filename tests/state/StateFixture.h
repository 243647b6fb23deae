/*
 * Builds a real store on real table files for each test. TablesDir writes the tables, ExcelManager
 * reads them, and the store works on the result, while analytics calls and top bar redraws are
 * recorded for the tests to inspect. LoadBasic then fills the store through the same
 * LoadPlayerState path that the load tests use. Expected numbers in the tests depend on the rows
 * and default amounts given here.
 */
#pragma once
// A player-state store over a small set of configuration tables written to a
// fresh temporary data root, plus recording stand-ins for the host sinks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "host/Log.h"

namespace state_test {

namespace fs = std::filesystem;

// Monster species: 20001 base 100 (the 114 case), 20002 base 2600 grow 29
// (the 3664 case), 10067 and its variant 11067, 12001 a leader species.
inline constexpr const char* kRoleRows =
    R"({"MonsterId":"20001","HP":"100","Lvl1Grow":"0","Leader":"0"})" "\n"
    R"({"MonsterId":"20002","HP":"2600","Lvl1Grow":"29","Leader":"0"})" "\n"
    R"({"MonsterId":"10067","HP":"1000","Lvl1Grow":"10","Lvl2Base":"2000","Lvl2Grow":"20","Leader":"0"})" "\n"
    R"({"MonsterId":"11067","HP":"1500","Lvl1Grow":"10","Leader":"0"})" "\n"
    R"({"MonsterId":"11000","HP":"10","Lvl1Grow":"1","Leader":"0"})" "\n"
    R"({"MonsterId":"12001","HP":"500","Lvl1Grow":"5","Leader":"1"})" "\n";

class TablesDir {
 public:
  // The process id keeps parallel test processes apart, the counter separates fixtures within one
  // process, and the test name makes a leftover directory recognisable. GoogleTest reports a
  // current test only while one is running, so an instance must not be created at namespace scope.
  TablesDir() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("state_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" + info->name());
    // A directory left by an earlier process with the same id could otherwise lend its old tables
    // to this run.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Excel");
    // Every table gets an empty file first, and the writes below replace some of them. The order
    // matters: run last, this loop would blank the rows.
    for (const auto& t : game::ExcelManager::LoadedTables()) Write(std::string(t.name), "");
    Write("Excel_role", kRoleRows);
    // The levels have gaps on purpose of the tests: 29 has no row here, and break-up 8 has none
    // below.
    Write("Excel_improve",
          R"({"level":"0","improve":"0"})" "\n" R"({"level":"1","improve":"1"})" "\n"
          R"({"level":"3","improve":"15"})" "\n" R"({"level":"5","improve":"5"})" "\n");
    Write("Excel_Major_Strong", R"({"Level":"0","improve":"0"})" "\n" R"({"Level":"1","improve":"15"})" "\n");
    Write("Excel_Break", R"({"BreakLvl":"1","HpAd":"0"})" "\n" R"({"BreakLvl":"2","HpAd":"22"})" "\n");
    Write("Excel_LevelUp",
          R"({"Id":"1","Class":"1","Level":"1","ExpSum":"0"})" "\n"
          R"({"Id":"2","Class":"3","Level":"12","ExpSum":"31411059800625"})" "\n");
    Write("Excel_OpenFunc",
          R"({"id":"3","OpenCondition":"0"})" "\n" R"({"id":"9","OpenCondition":"413"})" "\n");
    Write("Excel_GameProp",
          R"({"ItemId":"670","ItemName":"挂机上限","ItemType":"道具","Group":"0"})" "\n"
          R"({"ItemId":"1001","ItemName":"经验书","ItemType":"道具","Group":"1"})" "\n"
          R"({"ItemId":"2001","ItemName":"金币书","ItemType":"道具","Group":"1"})" "\n"
          R"({"ItemId":"4001","ItemName":"强化石","ItemType":"材料","Group":"2"})" "\n"
          R"({"ItemId":"4018","ItemName":"魔晶","ItemType":"材料","Group":"2"})" "\n"
          R"({"ItemId":"5001","ItemName":"无组","ItemType":"道具"})" "\n");
  }
  ~TablesDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is complete before the tables are loaded.
  void Write(const std::string& table, const std::string& text) const {
    std::ofstream(root_ / "Excel" / (table + ".jsonl"), std::ios::binary) << text;
  }
  std::string Root() const { return root_.string(); }

 private:
  fs::path root_;
};

// One shape for all sink calls: slots a call does not use stay empty or 0, and the defaulted
// comparison lets a test match whole calls at once.
struct AnalyticsCall {
  std::string op;
  std::string a, b;
  double x = 0, y = 0;
  bool operator==(const AnalyticsCall&) const = default;
};

// The views are copied into strings, since what they point at need not outlive the call. For gains
// and losses x is the amount and y the balance, but SetCoinNum has its balance in x. Property
// calls join type and reason with "|".
class RecordingAnalytics : public game::AnalyticsSink {
 public:
  std::vector<AnalyticsCall> calls;
  void GainCoin(std::string_view r, std::string_view c, double n, double bal) override {
    calls.push_back({"GainCoin", std::string(r), std::string(c), n, bal});
  }
  void LostCoin(std::string_view r, std::string_view c, double n, double bal) override {
    calls.push_back({"LostCoin", std::string(r), std::string(c), n, bal});
  }
  void SetCoinNum(double bal, std::string_view c) override { calls.push_back({"SetCoinNum", std::string(c), "", bal, 0}); }
  void GetProp(std::string_view name, std::string_view type, double n, std::string_view r) override {
    calls.push_back({"GetProp", std::string(name), std::string(type) + "|" + std::string(r), n, 0});
  }
  void ConsumeProp(std::string_view name, std::string_view type, double n, std::string_view r) override {
    calls.push_back({"ConsumeProp", std::string(name), std::string(type) + "|" + std::string(r), n, 0});
  }
  void SetLevel(int64_t power) override { calls.push_back({"SetLevel", "", "", static_cast<double>(power), 0}); }
};

// A store with the fixture tables loaded and an empty player state.
class StateTest : public ::testing::Test {
 protected:
  // The tables must be on disk before Load() runs; dir_ writes them while it is being constructed.
  StateTest() : excel_(dir_.Root(), log_), store_(log_, &excel_) {
    log_.SetEcho(false);
    EXPECT_TRUE(excel_.Load());
    store_.SetAnalyticsSink(&analytics_);
    store_.SetTopBarRefresh([this] { ++redraws_; });
  }

  // Loads a player state whose monsters are the given record texts, whose
  // active squad is s1 and whose newest chapter entry has the given Easy.
  void LoadBasic(std::vector<std::string> monsters, std::string s1, std::string lastEasy = "111") {
    game::PlayerStateLoad load;
    load.game = "魔王;1;1200;100;5000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1,3";
    load.squadDefault = "s1";
    load.s1 = std::move(s1);
    load.role = std::move(monsters);
    // Chapter 1 is complete, so the second entry alone sets the frontier: "513" gives 513, while
    // "1" completes chapter 2 and gives 311.
    load.chapter = {{"1", "1;0"}, {"2", lastEasy + ";0"}};
    load.stone = {{"4001", game::Value("3")}, {"4002", game::Value("2")}};
    load.expbook = {{"1001", game::Value("2")}};
    load.goldbook = {{"2001", game::Value("1")}};
    load.prop = {{"5001", game::Value("1")}};
    load.skill = "0;4901";
    load.gallery = "10001;10067";
    store_.LoadPlayerState(load);
  }

  // The declaration order is needed: members are built from top to bottom, and excel_ takes the
  // path from dir_ and, like store_, the log. Destruction runs the other way, so the directory is
  // removed last.
  TablesDir dir_;
  host::Log log_;
  game::ExcelManager excel_;
  game::GameDataManager store_;
  RecordingAnalytics analytics_;
  int redraws_ = 0;
};

}  // namespace state_test
