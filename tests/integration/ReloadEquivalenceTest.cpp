// Reload equivalence: a played session leaves the client's copy equal to the
// state a fresh "EnterSection" hands out, except the known divergences; and
// the comparison names each real difference readably.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/define.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"
#include "View/BattlePanel.h"

namespace {

using game::Value;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class ReloadEquivalence : public ::testing::Test {
 protected:
  ReloadEquivalence() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  void PlayToTheHub() {
    ASSERT_TRUE(d.RegisterAndEnterNewRole("player01", "secret99", "魔王小明"));
  }

  driver::Driver d;
};

// Stage fights grant on both sides alike: progress, rewards and items of
// each win, applied by the client from its tables and by the server from the
// same tables, leave the copy as a fresh entry hands it out.
TEST_F(ReloadEquivalence, StageFightsLeaveTheCopyAsTheServerKeepsIt) {
  PlayToTheHub();
  const auto chapter0 = (*(*d.Rt().Data().Chapters())[0])[game::ChapterEntry::Easy].text();
  ASSERT_TRUE(d.PlayFirstLessonsToHub());  // they win the first boss fight
  for (int fight = 0; fight < 3; ++fight) {
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
      d.Rt().Get<game::BattlePanel>().SetBattleState(1);
    });
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(d.Rt().Get<game::BattlePanel>().LastRoad(), game::FightRoad::Play) << "fight " << fight;
    d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ExitPanel(); });
    ASSERT_TRUE(d.Settle());
  }
  // A new role wins its first stages: the progress moved.
  EXPECT_NE((*(*d.Rt().Data().Chapters())[0])[game::ChapterEntry::Easy].text(), chapter0);
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << Join(diffs);
}

TEST_F(ReloadEquivalence, EntryRoadAndHubLeaveTheCopyAsTheServerKeepsIt) {
  PlayToTheHub();
  const double gold0 = (*d.Rt().Data().UserData())[game::UserGameData::Gold].num();
  d.Advance(20.0);  // the idle clock runs
  ASSERT_GT((*d.Rt().Data().UserData())[game::UserGameData::Gold].num(), gold0);
  ASSERT_TRUE(d.PlayFirstLessonsToHub());  // they lie over a new player's hub
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Music"));
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_back"));
  ASSERT_TRUE(d.Settle());

  const auto stack = d.Stack();
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << Join(diffs);
  EXPECT_EQ(d.Stack(), stack);  // the check touches no screen

  // The idle drift is what the known divergences allow, nothing more: without
  // them it shows, and a planted change in a monster is named.
  const auto strict = driver::CheckReloadEquivalence(d, {});
  EXPECT_TRUE(std::any_of(strict.begin(), strict.end(),
                          [](const std::string& l) { return l.rfind("player field Gold: client ", 0) == 0; }))
      << Join(strict);
  auto leader = d.Rt().Data().GetLeaderInfo();
  ASSERT_TRUE(leader);
  const std::string ucid = (*leader)[game::UserMonster::UCID].text();
  const std::string level = (*leader)[game::UserMonster::MonsterLevel].text();
  (*leader)[game::UserMonster::MonsterLevel] = game::AddNumbers((*leader)[game::UserMonster::MonsterLevel], Value(1));
  const auto planted = driver::CheckReloadEquivalence(d);
  ASSERT_EQ(planted.size(), 1u) << Join(planted);
  EXPECT_EQ(planted[0], "monster " + ucid + " field MonsterLevel: client " +
                            game::AddNumbers(Value(level), Value(1)).text() + ", server " + level);
}

// Two stores loaded from the same texts, then changed one way or another.
class CompareStates : public ::testing::Test {
 protected:
  CompareStates() : client(log, nullptr), server(log, nullptr) {
    load.game = "Lord;1;500;100;1000;60;0;0;1;0;0;50;10;5;100;100;0;0;0;1,3";
    load.squadDefault = "s1";
    load.s1 = "1;2";
    load.idleChapter = "1";
    load.idleWarId = "111";
    load.idleTime = "2016-03-01 12:00:00";
    load.idleFirst = "0";
    load.run = Value("10");
    load.runj = Value("10");
    load.prop = {{"5001", Value(6)}, {"5002", Value(0)}};
    load.role = {"1;12003;5;2;0;1;3;1;4901;0;0;0;0", "2;10001;1;1;0;1;0;0;0;0;0;0;0"};
    load.chapter = {{"1", "115;0"}};
    load.gallery = "12003;10001";
    load.skill = "0";
    client.LoadPlayerState(load);
    server.LoadPlayerState(load);
  }
  std::vector<std::string> Diffs(const driver::Divergences& rules = driver::KnownDivergences()) {
    return driver::ComparePlayerState(client, server, rules);
  }

  host::Log log;
  game::PlayerStateLoad load;
  game::GameDataManager client, server;
};

TEST_F(CompareStates, EachRealDifferenceIsOneReadableLine) {
  EXPECT_TRUE(Diffs().empty()) << Join(Diffs());
  // Numbers the client wrote agree with the texts the server sent; a
  // fraction does not pass for a whole number.
  game::Value& diamond = (*client.UserData())[game::UserGameData::Diamond];
  diamond = Value(100);
  EXPECT_TRUE(Diffs().empty()) << Join(Diffs());
  diamond = Value(100.5);
  EXPECT_EQ(Diffs(), (std::vector<std::string>{"player field Diamond: client 100.5, server 100"}));
  diamond = Value(100);

  (*client.MonsterDic()->at(2))[game::UserMonster::MonsterLevel] = Value(4);
  client.AddUserMonster("7;11002;1;1;0;1;0;0;0;0;0;0;0");
  server.AddUserMonster("8;11002;1;1;0;1;0;0;0;0;0;0;0");
  client.Embattle()->s1.pop_back();
  (*client.Items(game::ItemListKind::Prop))[0]->value = Value(5);
  client.Gallery()->push_back(Value("11002"));
  (*client.Chapters()->at(0))[game::ChapterEntry::Easy] = Value("121");
  const std::vector<std::string> want = {
      "monster 2 field MonsterLevel: client 4, server 1",
      "monster 7: on the client only",
      "monster 8: on the server only",
      "squads field s1: client [1], server [1,2]",
      "chapter entry 1 field Easy: client 121, server 115",
      "ItemProp item 5001: client 5, server 6",
      "gallery: client 10001;11002;12003, server 10001;12003",
  };
  auto got = Diffs();
  for (const auto& line : want)
    EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << line << "\n--- got:\n" << Join(got);
  EXPECT_EQ(got.size(), want.size()) << Join(got);
}

TEST_F(CompareStates, DivergenceRulesAllowOnlyWhatTheyName) {
  // Idle drift on the counters the rules name; a spent stack at 0.
  (*client.UserData())[game::UserGameData::Gold] = Value(530);
  (*client.IdlePoint())[game::CurIdlePonit::IdleRun] = Value(13);
  client.Items(game::ItemListKind::Prop)->pop_back();  // the 0 stack of 5002 gone on one side
  EXPECT_TRUE(Diffs().empty()) << Join(Diffs());
  // The same rule does not let garbage or another field pass.
  (*client.UserData())[game::UserGameData::Gold] = Value("lots");
  (*client.IdlePoint())[game::CurIdlePonit::WarID] = Value("112");
  auto got = Diffs();
  EXPECT_EQ(got, (std::vector<std::string>{"player field Gold: client lots, server 500",
                                           "idle point field WarID: client 112, server 111"}))
      << Join(got);
  // A rule is one line; '*' covers a whole record.
  driver::Divergences rules = driver::KnownDivergences();
  rules.push_back({"UserGameData.*", "test", nullptr});
  rules.push_back({"CurIdlePonit.WarID", "test", nullptr});
  EXPECT_TRUE(Diffs(rules).empty()) << Join(Diffs(rules));
  // A broken monster map is the client's own fault: no rule excuses it.
  client.MonsterDic()->erase(1);
  got = Diffs({{"*", "everything", nullptr}});
  EXPECT_EQ(got, (std::vector<std::string>{"client monster map: 1 entries, list 2",
                                           "client monster map: monster 1 is not its list record"}))
      << Join(got);
}

}  // namespace
