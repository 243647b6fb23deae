/*
 * Pins the rules that hang on stage progress and on the squad. Stage codes such as 413 are split
 * into parts, the newest chapter entry gives the frontier, and the frontier decides which features
 * are open and how many squad slots there are. Squad slots hold monster ids that are looked up in
 * the roster when used, so slots left over from removed monsters or holding impossible ids must be
 * skipped. The last test follows a role report from the store's state to the reporter that
 * receives it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Logic/GameDataManager.h"
#include "Logic/SquadRules.h"
#include "tests/state/StateFixture.h"

namespace {

using game::GameDataManager;
using game::Value;

// The last digit is part 3, the one before it part 2, and whatever precedes them part 1: "1023"
// gives 10, 2 and 3. A single digit serves as both part 1 and part 3, while "12" has no digits
// left for part 1 and so gives none.
TEST(StageCode, ChapterNumParts) {
  struct Case {
    Value code;
    int part;
    std::optional<int64_t> want;
  };
  const Case cases[] = {
      {Value("1023"), 1, 10}, {Value("1023"), 2, 2}, {Value("1023"), 3, 3},  {Value("1023"), 4, std::nullopt},
      {Value(5035), 1, 50},   {Value(5035), 2, 3},   {Value(5035), 3, 5},    {Value("1"), 1, 1},
      {Value("1"), 2, std::nullopt}, {Value("1"), 3, 1}, {Value("12"), 1, std::nullopt}, {Value("12"), 2, 1},
      {Value(""), 1, std::nullopt},  {Value("ab1"), 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(GameDataManager::GetChapterNum(c.code, c.part), c.want) << c.code.text() << "/" << c.part;

  const std::pair<Value, const char*> shown[] = {
      {Value("111"), "1-1"}, {Value("1213"), "12-3"}, {Value(615), "6-5"}, {Value("1"), "1-1"}, {Value("5035"), "50-5"}};
  // The label joins part 1 and part 3 and leaves out the middle digit: "1213" becomes "12-3".
  for (const auto& [code, text] : shown) EXPECT_EQ(GameDataManager::GetLevelStrInfo(code), text);
}

class SquadStageTest : public state_test::StateTest {
 protected:
  // Replaces the whole chapter list without a load, so monsters and squads stay untouched. Order
  // matters, as the last pair becomes the newest chapter.
  void SetChapters(std::vector<std::pair<std::string, std::string>> chapters) {
    auto list = std::make_shared<game::ChapterList>();
    for (auto& [ch, easy] : chapters) {
      auto e = std::make_shared<game::ChapterEntry>();
      (*e)[game::ChapterEntry::Chapter] = Value(ch);
      (*e)[game::ChapterEntry::Easy] = Value(easy);
      (*e)[game::ChapterEntry::NormalAndHard] = Value("0");
      list->push_back(e);
    }
    store_.SetGameAttribute(game::GameAttributeName::ChapterInfo, list);
  }
};

// An Easy value of "1" marks the track as complete and is no stage code. With chapter 2 complete
// the frontier is therefore the first stage of chapter 3, 311.
TEST_F(SquadStageTest, FrontierIsTheLastChapterEasyStage) {
  EXPECT_EQ(store_.GetLastSection(), 0);  // nothing loaded: no progress, no crash
  SetChapters({{"1", "1"}, {"2", "213"}});
  EXPECT_EQ(store_.GetLastSection(), 213);
  // Easy track of the newest chapter complete: the frontier moves past it
  // instead of falling back to 1.
  SetChapters({{"49", "1"}, {"50", "1"}});
  EXPECT_GT(store_.GetLastSection(), 5035);
  SetChapters({{"1", "1"}, {"2", "1"}});
  EXPECT_EQ(store_.GetLastSection(), 311);
  SetChapters({});
  EXPECT_EQ(store_.GetLastSection(), 0);
}

// The result is 0 for an open feature and otherwise the stage still to be reached. The bound is
// inclusive: frontier 413 opens the condition 413, and 412 does not.
TEST_F(SquadStageTest, FeatureLocksCompareWithTheFrontier) {
  SetChapters({{"4", "413"}});
  EXPECT_EQ(store_.GetOpenLevelByType(game::OpenFuncType::Strengthen), Value(0));
  SetChapters({{"4", "412"}});
  Value locked = store_.GetOpenLevelByType(game::OpenFuncType::Strengthen);
  EXPECT_EQ(locked, Value("413"));
  EXPECT_EQ(GameDataManager::GetLevelStrInfo(locked), "4-3");
  EXPECT_EQ(store_.GetOpenLevelByType(3), Value(0));   // condition "0"
  EXPECT_EQ(store_.GetOpenLevelByType(12), Value(0));  // no row
  // After the last chapter every feature stays open.
  SetChapters({{"50", "1"}});
  EXPECT_EQ(store_.GetOpenLevelByType(game::OpenFuncType::Strengthen), Value(0));
}

TEST_F(SquadStageTest, VariantsFoldForPartnerChecks) {
  LoadBasic({"1;10067;1;1;0;1;0;0;0;0;0;0;0", "2;11067;1;1;0;1;0;0;0;0;0;0;0", "3;11000;1;1;0;1;0;0;0;0;0;0;0",
             "4;12001;1;1;0;1;0;1;0;0;0;0;0"},
            "1;2;4");
  // Owned species are folded to their base before comparing, but the id asked for is not, so 11067
  // is not found even though monster 2 is one. 11000 is not folded to 10000 and is found under its
  // own id.
  EXPECT_TRUE(store_.IsHaveMonster(10067));
  EXPECT_FALSE(store_.IsHaveMonster(11067));
  EXPECT_TRUE(store_.IsHaveMonster(11000));
  EXPECT_FALSE(store_.IsHaveMonster(10000));
  // Monsters 1 and 2 both count, the second as a variant folded to 10067.
  EXPECT_EQ(store_.CountEmbattleMonster(10067), 2);
  EXPECT_TRUE(store_.IsEmbattleMonster(10067));
  EXPECT_FALSE(store_.IsEmbattleMonster(11000));  // owned but not in the squad
  ASSERT_NE(store_.GetLeaderInfo(), nullptr);
  EXPECT_EQ((*store_.GetLeaderInfo())[game::UserMonster::UCID].text(), "4");

  // A squad slot naming a removed monster is skipped, not dereferenced.
  store_.DelMonsterByUcid(Value(2));
  EXPECT_EQ(store_.CountEmbattleMonster(10067), 1);
  store_.DelMonsterByUcid(Value(4));
  EXPECT_EQ(store_.GetLeaderInfo(), nullptr);
}

// A squad entry no id can be (35 digits, 3e124) is bad input from the
// section entry: logged and its place left empty; the other entries keep
// their places and the squad rules read them as before.
TEST_F(SquadStageTest, SquadEntriesTooLargeForAnIdAreLoggedAndLeftEmpty) {
  const std::string huge = "99999999999999999999999999999999999";
  LoadBasic({"1;10067;1;1;0;1;0;0;0;0;0;0;0", "2;11067;1;1;0;1;0;0;0;0;0;0;0"}, "1;" + huge + ";3e124;2");
  // A rejected entry becomes "0" instead of being erased, so the last monster stays in the fourth
  // slot.
  EXPECT_EQ(store_.Embattle()->s1, (game::ValueList{Value("1"), Value("0"), Value("0"), Value("2")}));
  EXPECT_TRUE(log_.Contains("squad s1 entry \"" + huge + "\" is no monster id"));
  EXPECT_TRUE(log_.Contains("squad s1 entry \"3e124\" is no monster id"));
  EXPECT_EQ(store_.CountEmbattleMonster(10067), 2);
  // Entries that reach the rules some other way are read as no monster.
  EXPECT_EQ(game::Squads::CountSpecies({Value(huge), Value(3e124), Value("1")}, *store_.MonsterDic(), 10067), 1);
}

TEST_F(SquadStageTest, AllSquadsOnceEachInOrder) {
  LoadBasic({}, "7;9");
  // Written straight into the store's list, because LoadBasic fills s1 alone. Id 9 stands in both
  // squads and must come out once, at its first place.
  store_.Embattle()->s2 = {Value("9"), Value("12")};
  EXPECT_EQ(store_.GetAllEmbattle(), (game::ValueList{Value("7"), Value("9"), Value("12")}));
  store_.Embattle()->Default = Value("s2");
  EXPECT_EQ(store_.GetCurEmbattle(), &store_.Embattle()->s2);
  // A default that names no squad gives a null current squad, which the power sum has to take as
  // 0.
  store_.Embattle()->Default = Value("s9");
  EXPECT_EQ(store_.GetCurEmbattle(), nullptr);
  EXPECT_EQ(store_.GetAllBattlePower(), 0);
}

TEST_F(SquadStageTest, MonsterListPointNeedsRoomAndSpareMonsters) {
  auto roster = [](int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i) + ";20001;1;1;0;1;0;0;0;0;0;0;0");
    return out;
  };
  auto squad = [](int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(i) + ";";
    return s;
  };
  struct Case {
    int owned, inSquad;
    const char* frontier;
    bool lit;
  };
  // The point is lit when the squad has a free slot and some owned monster is outside it. At 513
  // there are 12 slots, so 14 owned with 10 placed lights it and 12 placed does not; 10 owned with
  // 10 placed has room but nobody to add.
  const Case cases[] = {
      {14, 10, "513", true}, {14, 12, "513", false}, {10, 10, "513", false},
      {3, 1, "111", false},  {3, 1, "112", true},
      {30, 4, "1", true},  // chapter 2 complete: frontier 311, 5 slots
      {30, 5, "1", false},
  };
  for (const Case& c : cases) {
    LoadBasic(roster(c.owned), squad(c.inSquad), c.frontier);
    EXPECT_EQ(store_.SetMonsterListPoint(), c.lit) << c.owned << "/" << c.inSquad << "/" << c.frontier;
  }
  // A slot still naming a removed monster leaves room.
  LoadBasic(roster(14), squad(12), "513");
  // The same 14 and 12 gave no point in the table above. Removing monster 12 leaves its id in the
  // squad, and that slot has to count as free.
  store_.DelMonsterByUcid(Value(12));
  EXPECT_TRUE(store_.SetMonsterListPoint());
}

// Records what the store sends. texts keeps the fields of the latest call, and the returned report
// carries their number, so "report:16" shows that the built report is what reached OutInGame.
class RecordingReporter : public game::RoleReporter {
 public:
  std::string channel = "1";
  bool hasCallback = true;
  std::vector<std::string> texts;
  std::vector<std::string> reports;
  std::string ChannelId() const override { return channel; }
  std::optional<std::string> GetUserData(const std::vector<std::string>& t) override {
    texts = t;
    // The fields are stored before this exit, so texts is updated even if no report results.
    if (!hasCallback) return std::nullopt;
    return "report:" + std::to_string(t.size());
  }
  void OutInGame(const std::string& r) override { reports.push_back(r); }
};

TEST_F(SquadStageTest, RoleReport) {
  RecordingReporter reporter;
  store_.SetRoleReporter(&reporter);
  store_.outInGame(game::ASceneValueType::Login);  // nothing loaded: skipped and logged
  EXPECT_TRUE(reporter.reports.empty());
  EXPECT_TRUE(log_.Contains("role report skipped"));

  LoadBasic({"4;12001;12;3;0;1;0;1;0;0;0;0;0"}, "4");
  store_.SetGameAttribute(game::GameAttributeName::UserID, Value("u7"));
  store_.SetGameAttribute(game::GameAttributeName::SelectServer, GameDataManager::GetSectionInfo("3;三区;1"));
  store_.SetGameAttribute(game::GameAttributeName::roleCTime, Value("2016-05-01 10:00:00"));
  store_.outInGame(game::ASceneValueType::RoleUp);
  // Several entries are derived: "u7_3" joins the user id and the section's number, "72" is level
  // 12 of class 3 counted through, and the long number is the experience sum from the fixture's
  // row for that class and level.
  const std::vector<std::string> want = {"100", "u7_3", "", "", "三区", "72", "3", "魔王", "", "", "",
                                         "31411059800625", "", "", "2", "2016-05-01 10:00:00"};
  EXPECT_EQ(reporter.texts, want);
  EXPECT_EQ(reporter.reports, (std::vector<std::string>{"report:16"}));

  reporter.channel = "2";
  store_.outInGame(game::ASceneValueType::Login);
  // Channel "2" gets 15 fields where channel "1" got 16.
  EXPECT_EQ(reporter.texts.size(), 15u);
  reporter.hasCallback = false;
  store_.outInGame(game::ASceneValueType::Login);
  // Two reports came from the calls with a callback; the third call got no text back and must not
  // reach OutInGame.
  EXPECT_EQ(reporter.reports.size(), 2u);
}

}  // namespace
