// What a fight reply changes before any playback, per kind, and the roads of
// the failure codes.
#include <gtest/gtest.h>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

using battle_test::BattleTest;
using battle_test::FightReply;
using game::FightRoad;
using game::UserGameData;
namespace K = game::BattleStateType;

TEST(BattleChapterProgress, NwMovesTheTracksOrLeavesThemWithALogLine) {
  // War ids read as chapter, track, stage. Winning 115 with "nw" 211 marks chapter 1 easy as
  // complete (1), opens its normal track at 121 and adds chapter 2 at 211. Winning 621 with 622
  // moves the second track, because the easy one already holds 1.
  struct Case {
    const char* nw;
    const char* warId;
    bool won;
    const char* before;  // "chapter:easy,normal ..."
    const char* after;   // "" = unchanged
    const char* logged;
  } cases[] = {
      {"112", "111", true, "1:111,0", "1:112,0", ""},
      {"622", "621", true, "6:1,621", "6:1,622", ""},
      {"211", "115", true, "1:115,0", "1:1,121 2:211,0", ""},
      {"211", "115", false, "1:115,0", "1:1,0 2:211,0", ""},               // a lost fight does not open normal
      {"212", "115", true, "1:115,0", "1:1,0 2:212,0", ""},                // stage digit not 1
      {"1", "635", true, "6:1,635", "6:1,1", ""},                          // normal-and-hard track complete
      {"1", "615", true, "6:615,0", "", "简单难度不会通关!"},
      {"1", "715", true, "6:615,0", "", "不能走这边!"},
      {"721", "715", true, "6:1,0", "", "还没打通简单怎么会打到普通可困难呢"},
      {"0", "111", true, "1:111,0", "", "unexpected \"nw\" \"0\""},
      {"", "111", true, "1:111,0", "", "unexpected \"nw\" \"\""},
      {"1a2", "111", true, "1:111,0", "", "unexpected \"nw\""},
      {"12", "111", true, "1:111,0", "", "unexpected \"nw\""},
      {"911", "815", true, "1:1,0", "", "previous chapter has no progress"},
  };
  for (const auto& c : cases) {
    host::Log log;
    log.SetEcho(false);
    game::ChapterList list;
    std::istringstream in(c.before);
    std::string part;
    while (in >> part) {
      auto e = std::make_shared<game::ChapterEntry>();
      // For "1:115,0" the colon is at 1 and the comma at 5, so the middle field is the 5 - 1 - 1 =
      // 3 characters from position 2: "115".
      const auto colon = part.find(':'), comma = part.find(',');
      (*e)[0] = game::Value(part.substr(0, colon));
      (*e)[1] = game::Value(part.substr(colon + 1, comma - colon - 1));
      (*e)[2] = game::Value(part.substr(comma + 1));
      list.push_back(e);
    }
    // The list is changed in place; the return value only tells whether anything moved.
    const bool changed = game::ApplyChapterProgress(list, game::Value(c.nw), game::Value(c.warId), c.won, log);
    std::string now;
    // The list is written back in the form of the "before" text, so a whole state compares as one
    // string, added chapters included.
    for (const auto& e : list) now += (now.empty() ? "" : " ") + (*e)[0].text() + ":" + (*e)[1].text() + "," + (*e)[2].text();
    const std::string expect = *c.after ? c.after : c.before;
    EXPECT_EQ(now, expect) << "nw " << c.nw;
    // The return value must be true exactly in the cases that name a new state. A refused "nw" has
    // to report false as well as leave the list alone.
    EXPECT_EQ(changed, *c.after != 0) << "nw " << c.nw;
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << "nw " << c.nw;
    }
  }
}

TEST(BattleRewards, ListsSkipEmptyNullZeroAndUncountedIds) {
  state_test::TablesDir dir;
  // Ids and numbers pair by position, and a skipped id still uses up its number: "null" takes the
  // 9, so 300 gets 5. The fifth id, 4001, has no number and drops out.
  dir.Write("Excel_battle",
            R"({"ChapterId":"1","ChapterName":"111","Rewardtype":"200;null;300;0;4001","RewardNum":"50;9;5;1"})" "\n");
  // The three rows are found by different keys: 3 is the floor, 1007 is 1000 plus fiend level 7,
  // and 12 is the event id.
  dir.Write("Excel_Tower_Battle", R"({"ID":"3","Reward":"4001;400","RewardNum":"2;10"})" "\n"
                                  R"({"ID":"1007","Reward":"4009","RewardNum":"2"})" "\n"
                                  R"({"ID":"12","Reward":"300","RewardNum":"50"})" "\n");
  host::Log log;
  log.SetEcho(false);
  game::ExcelManager excel(dir.Root(), log);
  ASSERT_TRUE(excel.Load());
  auto ids = [](const std::vector<game::RewardEntry>& l) {
    std::string out;
    for (const auto& e : l) out += e.id + "x" + e.num + " ";
    return out;
  };
  game::BattleSettings s;
  // Floor, level and event are all set at once, so the kind alone decides which row is read.
  s.floor = 3;
  s.fiendLv = 7;
  s.eventId = 12;
  s.kind = K::OneFight;
  // The war id is matched against ChapterName, which is "111" in the row, and not against
  // ChapterId, which is "1".
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, game::Value("111"))), "200x50 300x5 ");
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, game::Value("112"))), "");  // no row
  s.kind = K::TowerBossFight;
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, {})), "4001x2 400x10 ");
  s.kind = K::TowerFiendFight;
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, {})), "4009x2 ");
  s.kind = K::TowerEventFight;
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, {})), "300x50 ");
  // A ladder fight has no reward row, so its list is empty whatever the settings hold.
  s.kind = K::PvpFight;
  EXPECT_EQ(ids(game::BuildRewardList(excel, s, {})), "");
}

TEST(BattleRewards, TopTowerFloorGrantsItsRewardOnce) {
  // The arguments are the highest floor reached and the floor just won; only when they are equal
  // is it a first clear.
  EXPECT_TRUE(game::TowerBossFirstClear(3, 3));
  EXPECT_FALSE(game::TowerBossFirstClear(5, 3));  // a floor cleared in an earlier climb
  // Winning the highest floor moves it on by one, from 3 to 4. Winning a lower one leaves it, as 5
  // stays 5 after floor 3.
  EXPECT_EQ(game::MaxFloorAfterBossWin(3, 3, 25), 4);
  EXPECT_EQ(game::MaxFloorAfterBossWin(5, 3, 25), 5);
  // The top floor: the highest floor moves past it, so a second win grants nothing.
  const int64_t after = game::MaxFloorAfterBossWin(25, 25, 25);
  EXPECT_EQ(after, 26);
  EXPECT_FALSE(game::TowerBossFirstClear(after, 25));
}

// The test framework builds a new fixture for each test, so each body starts from a freshly loaded
// player and no balance carries over from one test to the next.
class BattleApply : public BattleTest {
 protected:
  BattleApply() { LoadPlayer(); }
};

// The steps share one player and run in sequence, so later balances build on earlier ones and the
// blocks cannot be reordered freely.
TEST_F(BattleApply, EachKindAppliesItsOwnGrantsBeforeAnyPlayback) {
  auto& data = d.Rt().Data();
  // Stage boss won: 120 gold and 240 experience from the stage row; only
  // those two, so analytics report nothing; progress from "nw".
  auto out = Apply(K::OneFight, FightReply("2", 0, R"("nw":"112")"));
  EXPECT_EQ(out.road, FightRoad::Play);
  // The player starts with 5000 gold; the stage row adds 120.
  EXPECT_EQ(Field(UserGameData::Gold), 5120);
  EXPECT_EQ(Field(UserGameData::Experience), 240);
  ASSERT_EQ(out.m_ItemTab.size(), 2u);
  EXPECT_EQ(out.m_ItemTab[0].id, "200");
  EXPECT_EQ(Chapters(), "1:112,0");
  EXPECT_TRUE(analytics.calls.empty());
  EXPECT_TRUE(d.Logged("ItemID-->>200"));
  // The stage-end report names the frontier as it stood before the fight.
  ASSERT_FALSE(d.Host().analytics.Events().empty());
  EXPECT_EQ(d.Host().analytics.Events().back().op, "EndSectionLevel");
  EXPECT_EQ(d.Host().analytics.Events().back().args.at(0), "1-1");

  // Lost: nothing granted, progress still follows "nw" when the server sends one.
  out = Apply(K::OneFight, FightReply("2", 1));
  // The balance still includes the first win's 120 and nothing more, so the loss granted no gold.
  EXPECT_EQ(Field(UserGameData::Gold), 5120);
  EXPECT_TRUE(out.m_ItemTab.empty());

  // Ladder: +2 medals on a win, +1 and the cooldown on a loss.
  Apply(K::PvpFight, FightReply("18", 0));
  // Medals go from 7 to 9 on the win and then to 10 on the loss.
  EXPECT_EQ(Field(UserGameData::PvpPoint), 9);
  Apply(K::PvpFight, FightReply("18", 1));
  EXPECT_EQ(Field(UserGameData::PvpPoint), 10);
  // The log covers both ladder fights, so a single entry shows that only the loss started the
  // cooldown.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"SetPvpTime"}));
  ASSERT_EQ(analytics.calls.size(), 4u);  // each: the gain and the balance
  // Each fight reports its gain first and its balance second, so the gains are at 0 and 2.
  EXPECT_EQ(analytics.calls[0].a, "PVP战斗胜利");
  EXPECT_EQ(analytics.calls[0].x, 2);
  EXPECT_EQ(analytics.calls[2].a, "PVP战斗失败");
  EXPECT_EQ(analytics.calls[2].x, 1);

  // Tower boss: the list is kept on every win, granted only on a first clear.
  game::BattleSettings s;
  s.floor = 1;
  // The highest floor equals the floor being fought, which makes this win a first clear.
  tower.maxFloor = 1, tower.achieveFloor = 1;
  const double diamonds = Field(UserGameData::Diamond);
  out = Apply(K::TowerBossFight, FightReply("32", 0), s);
  EXPECT_EQ(Field(UserGameData::Diamond), diamonds + 50);
  // The highest floor is moved by hand here, so the same fight on floor 1 now counts as a repeat.
  tower.maxFloor = 2;
  out = Apply(K::TowerBossFight, FightReply("32", 0), s);
  EXPECT_EQ(Field(UserGameData::Diamond), diamonds + 50);
  EXPECT_EQ(out.m_ItemTab.size(), 1u);

  // Fiend phantom: row 1000 + level; devil challenge: the event's row.
  s.fiendLv = 1;
  // Level 1 leads to row 1001, whose item 4009 is checked by its count in the bag.
  out = Apply(K::TowerFiendFight, FightReply("33", 0), s);
  EXPECT_EQ(data.GetGameItem(game::Value(4009)), 2);
  EXPECT_EQ(Field(UserGameData::SoulNum), 10);
  s.eventId = 1;
  out = Apply(K::TowerEventFight, FightReply("34", 0), s);
  EXPECT_FALSE(out.m_ItemTab.empty());

  // Arena: the streak reward is kept whatever the outcome; the opponent's state follows it.
  calls.log.clear();
  s.arenaIndex = 2;
  out = Apply(K::ArenaPvpFight, FightReply("50", 1, R"("id":"300","num":"20")"), s);
  EXPECT_EQ(out.WinningStreakID, 300);
  EXPECT_EQ(out.WinningStreakNum, 20);
  out = Apply(K::ArenaPvpFight, FightReply("50", 0, R"("id":"0","num":"0")"), s);
  // The first number is the opponent's index from the settings, the second is 1 for a win and 0
  // for a loss.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"SetWinState 2 0", "SetWinState 2 1"}));
}

TEST_F(BattleApply, FailureCodesAndUnreadableRepliesChangeNothingOfThePlayer) {
  game::BattleSettings s;
  s.arenaIndex = 3;
  const double gold = Field(UserGameData::Gold);
  // The road depends on the kind as well as the code. Code 861 in the arena marks the opponent as
  // beaten and redraws, while for a stage it is a plain refusal with a tip. An arena fight that is
  // refused or unreadable resets its info and sends the PVP war request again. A result of 200
  // without its sides counts as malformed.
  struct Case {
    int kind;
    std::string reply;
    FightRoad road;
    std::vector<std::string> hooks;
    std::string tip;
  } cases[] = {
      {K::ArenaPvpFight, R"(50|{"result":"861"})", FightRoad::Repeated,
       {"SetWinState 3 1", "Add", "RefreshArenaPlayer", "RefreshDekaronTimes", "RefreshWinTimes"}, ""},
      {K::ArenaPvpFight, R"(50|{"result":"811"})", FightRoad::Refused, {"ResetInfo", "SendInPVPWar 1"}, "钻石不足"},
      {K::OneFight, R"(2|{"result":"861"})", FightRoad::Refused, {}, "竞技场重复挑战"},
      {K::OneFight, R"(2|{"result":"814"})", FightRoad::Refused, {}, "金币不足"},
      {K::TowerBossFight, R"(32|{"result":"200","I":{}})", FightRoad::Malformed, {}, ""},
      {K::ArenaPvpFight, R"(50|{"result":"200"})", FightRoad::Malformed, {"ResetInfo", "SendInPVPWar 1"}, ""},
      {K::OneFight, FightReply("18", 0), FightRoad::Malformed, {}, ""},  // another kind's reply
      {K::PvpFight, "18|{\"result\":", FightRoad::Malformed, {}, ""},
      {K::ArenaPvpFight, "50", FightRoad::Malformed, {"ResetInfo", "SendInPVPWar 1"}, ""},
  };
  for (const auto& c : cases) {
    calls.log.clear();
    auto& ui = d.Rt().Get<game::SceneUIManager>();
    // The tip text is emptied first, so a tip left by the previous case cannot satisfy this one.
    ui.ShowMessageTips("");
    const auto out = Apply(c.kind, c.reply, s);
    EXPECT_EQ(out.road, c.road) << c.reply;
    // The whole hook list is compared, so an extra call or a changed order fails too.
    EXPECT_EQ(calls.log, c.hooks) << c.reply;
    // An empty tip in a case means the text is not checked, not that no tip may show.
    if (!c.tip.empty()) {
      EXPECT_EQ(ui.TipText(), c.tip) << c.reply;
    }
    EXPECT_TRUE(out.fight.BattleTab.empty());
    // Gold, medals and chapter progress are compared after every case, so a change made by one
    // reply would also show in those that follow.
    EXPECT_EQ(Field(UserGameData::Gold), gold);
    EXPECT_EQ(Field(UserGameData::PvpPoint), 7);
    EXPECT_EQ(Chapters(), "1:111,0");
  }
}

}  // namespace
