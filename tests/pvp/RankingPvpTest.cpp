// The ranking ladder: the player's figures, the 300 s cooldown after a lost
// challenge (kept by the client and by the server), the challenges left, a
// climb through a won fight, the rules and the world ranking.
#include "Controller/RankingPvpCtrl.h"
#include "Controller/WndRankingPvpRuleCtrl.h"
#include "Logic/ExcelManager.h"
#include "View/BattlePanel.h"
#include "View/PvpWidgets.h"
#include "View/RankingPvpPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/pvp/PvpFixture.h"

namespace {

using pvp_test::PvpTest;

// Plays the ladder screen as a player would: open it, press a challenge, fight to the result and
// read the figures again. Challenge and FightToTheEnd are used as a pair, the first pressing the
// button and the second waiting for the battle's outcome and returning to the ladder. Cooldowns
// are crossed by moving the test clock with Wait, which the local server follows too. The band
// texts and awards are checked apart from this, on a plain driver with no role entered.
constexpr const char* kInfo = "UIRoot/RankingPvpPanel/Anchor_Center/Panel/Sp_MyInfo/";

class RankingPvp : public PvpTest {
 protected:
  game::RankingPvpPanel& View() { return d.Rt().Get<game::RankingPvpPanel>(); }
  std::string Info(const char* label) { return d.Label(std::string(kInfo) + label); }
  // Returns whether the button took the click, not whether a fight began: a challenge refused by
  // the cooldown still returns true. Callers tell the two apart by the tip and the count of
  // PVPfight.
  bool Challenge() {
    d.Host().log.Clear();
    bool ok = d.ClickIn("RankingPvpPanel", "Btn_Battle");
    d.Settle();
    return ok;
  }
  // Plays the fight to its result and closes it; back on the ladder.
  int FightToTheEnd() {
    // Gives -1 if no result shows up within the limit. The result is read before the click that
    // closes the battle.
    if (!d.RunUntil([&] { return !d.FindIn("BattlePanel", "Pnl_BattleOver").IsNull(); }, 60)) return -1;
    const int result = d.Rt().Get<game::BattlePanel>().BattleResult();
    d.Step(40);
    d.ClickIn("BattlePanel", "Pnl_BattleOver");
    d.Reach("RankingPvpPanel");
    d.Settle();
    return result;
  }
};

TEST_F(RankingPvp, ANewRoleStandsBelowTheGeneratedPlacesWithItsBandAndTenChallenges) {
  EnterAsNewRole();
  Open(game::CtrlName::PvpMain);
  Open(game::CtrlName::RankingPvp);
  EXPECT_EQ(Sent("InPVP1"), 1);
  // One below the 500 generated places, which puts the role in the last band, worth 50.
  EXPECT_EQ(Info("Lbl_Rank"), "501");
  EXPECT_EQ(Info("Lbl_Award"), "50");
  EXPECT_EQ(Info("Lbl_DekaronTimes"), "10");
  EXPECT_EQ(Info("Lbl_Timer"), "0:00");
  // The five places just above.
  ASSERT_EQ(View().competitorsTab.size(), 5u);
  EXPECT_EQ(View().competitorsTab.front().Rank, "496");
  EXPECT_EQ(View().competitorsTab.back().Rank, "500");
  for (const auto& c : View().competitorsTab) {
    EXPECT_FALSE(c.NickName.empty());
    // Comma and semicolon separate fields and entries in the arena's stored opponent list.
    EXPECT_EQ(c.NickName.find_first_of(",;"), std::string::npos) << c.NickName;
  }
}

TEST_F(RankingPvp, TheCooldownAfterALossRefusesChallengesUntilThreeHundredSecondsHavePassed) {
  EnterAsNewRole();
  Open(game::CtrlName::RankingPvp);
  // Starts the cooldown as a loss would, without having to lose a fight.
  d.Host().Dispatch([&] { View().SetPvpTime(); });
  struct Case {
    double wait;  // more seconds since the loss
    const char* clock;
    bool refused;
  };
  // The waits add up: 1 s leaves 4:59, 291 s leaves 0:09, and at 300 s the challenge goes through.
  const Case cases[] = {{1, "4:59", true}, {290, "0:09", true}, {9, "0:00", false}};
  for (const Case& c : cases) {
    Wait(c.wait);
    EXPECT_EQ(Info("Lbl_Timer"), c.clock);
    d.Server().ClearRequests();
    ASSERT_TRUE(Challenge());
    if (c.refused) {
      EXPECT_EQ(d.Tip(), "挑战冷却中！") << c.clock;
    }
    // Zero requests shows that the client itself refused, before asking the server.
    EXPECT_EQ(Sent("PVPfight"), c.refused ? 0 : 1);
    if (!c.refused) FightToTheEnd();
  }
}

TEST_F(RankingPvp, TheCooldownSurvivesReopeningAndTheServerKeepsItToo) {
  EnterAsNewRole();
  Open(game::CtrlName::RankingPvp);
  d.Host().Dispatch([&] { View().SetPvpTime(); });
  Wait(100);
  Open(game::CtrlName::PvpMain);
  Open(game::CtrlName::RankingPvp);
  // The replies take a few frames of the test clock.
  const int64_t left = d.Rt().Get<game::RankingPvpCtrl>().CountPvpTime();
  EXPECT_LE(left, 200);
  EXPECT_GE(left, 190);
  // Lose a fight for real: the server counts the cooldown from its own record.
  Wait(200);
  int result = -1;
  // The test does not fix a fight's outcome, so it keeps challenging until one is lost.
  for (int n = 0; n < 12 && result != game::BATTLELOSE; ++n) {
    if (!Challenge()) break;
    result = FightToTheEnd();
    if (result != game::BATTLELOSE) Wait(1);
  }
  ASSERT_EQ(result, game::BATTLELOSE);
  // Counted from the reply, before the fight played back.
  EXPECT_GT(d.Rt().Get<game::RankingPvpCtrl>().CountPvpTime(), 200);
  // A client that forgot the loss is still refused by the server.
  Save().SaveRankingPvpTime("");
  Open(game::CtrlName::PvpMain);
  Open(game::CtrlName::RankingPvp);
  d.Server().ClearRequests();
  ASSERT_TRUE(Challenge());
  // The tip reads the same whichever side refuses; the one request sent is what shows that the
  // server did it here.
  EXPECT_EQ(Sent("PVPfight"), 1);
  d.Reach("RankingPvpPanel");
  EXPECT_EQ(d.Tip(), "挑战冷却中！");
}

TEST_F(RankingPvp, AWonChallengeTakesTheOpponentsPlaceAndTheCopiesAgree) {
  EnterAsNewRole();
  Open(game::CtrlName::RankingPvp);
  int result = -1;
  for (int n = 0; n < 10 && result != game::BATTLEWIN; ++n) {
    ASSERT_TRUE(Challenge());
    result = FightToTheEnd();
    // A loss starts the 300 s cooldown, and the next challenge would be refused without this wait.
    if (result == game::BATTLELOSE) Wait(300);
  }
  ASSERT_EQ(result, game::BATTLEWIN);
  // The first row's place was 496.
  EXPECT_EQ(Info("Lbl_Rank"), "496");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(RankingPvp, NoChallengesLeftIsRefusedWithoutARequest) {
  EnterAsNewRole();
  Open(game::CtrlName::RankingPvp);
  // Changes the client's count alone, so the refusal has to come from the client.
  View().ITab.PvpTimes = "0";
  d.Server().ClearRequests();
  ASSERT_TRUE(Challenge());
  EXPECT_EQ(d.Tip(), "挑战次数不足");
  EXPECT_TRUE(d.Server().Requests().empty());
}

TEST(RankingPvpBands, RanksReadTheirBandsAndTheRulesNameThem) {
  driver::Driver d;
  const auto& excel = d.Rt().Excel();
  // The pairs sit on both sides of band edges, such as 10 and 11 (250 and 200) or 500 and 501 (100
  // and 50). Zero and negative ranks fall into the last band.
  const std::pair<const char*, const char*> awards[] = {
      {"1", "400"}, {"2", "360"}, {"10", "250"}, {"11", "200"}, {"37", "200"},
      {"500", "100"}, {"501", "50"}, {"5000", "50"}, {"0", "50"}, {"-3", "50"}};
  for (const auto& [rank, award] : awards) EXPECT_EQ(game::pvp::BandAward(excel, rank), award) << rank;
  EXPECT_EQ(game::WndRankingPvpRuleCtrl::BandText("1", "1"), "第1名");
  EXPECT_EQ(game::WndRankingPvpRuleCtrl::BandText("5", "10"), "第5-10名");
  // An upper bound of -1 means the band has no end, and the text says "last place" instead of a
  // number.
  EXPECT_EQ(game::WndRankingPvpRuleCtrl::BandText("501", "-1"), "第501-最后一名");
}

TEST_F(RankingPvp, TheRulesListTheNineBandsAndTheWorldRankingTheTopWithBadges) {
  EnterAsNewRole();
  Open(game::CtrlName::RankingPvp);
  ASSERT_TRUE(d.ClickIn("RankingPvpPanel", "Sp_TipsBg"));
  d.Settle();
  const std::string grid = "UIRoot/WndRankingPvpRulePanel/Anchor_Center/Panel/Sp_Bg/ScrollView_Reward/Grid_Reward";
  ASSERT_EQ(d.Host().scene.ChildCount(d.Find(grid)), 9);
  // Children are counted from 0, so the ninth band is child 8.
  const host::ObjRef last = d.Host().scene.Child(d.Find(grid), 8);
  EXPECT_EQ(host::PlainText(d.Host().scene.Get<host::Label>(d.Host().scene.FindChild(last, "Lbl_Ranking"))->text),
            "第501-最后一名");
  EXPECT_EQ(host::PlainText(d.Host().scene.Get<host::Label>(d.Host().scene.FindChild(last, "Label_Num"))->text), "X50");
  ASSERT_TRUE(d.ClickIn("WndRankingPvpRulePanel", "Btn_Close"));
  d.Settle();

  ASSERT_TRUE(d.ClickIn("RankingPvpPanel", "Btn_Rank"));
  d.Settle();
  EXPECT_EQ(Sent("PVPRank"), 1);
  const std::string row = "UIRoot/WndWorldRankingPanel/Anchor_Center/Panel/Sp_Bg/ScrollView_Ranking/Grid_Ranking/";
  EXPECT_EQ(d.Sprite(row + "WRankChild_2/Sp_RankNumBg"), "Common_Ranking_2");
  EXPECT_EQ(d.Label(row + "WRankChild_2/Sp_Des/Sp_PvpPoint/Lbl_PvpPoint"), "360");
  // Place 7 wears badge 3, so a badge's number need not be the place. Its 250 points are those of
  // the band from 5 to 10.
  EXPECT_EQ(d.Sprite(row + "WRankChild_7/Sp_RankNumBg"), "Common_Ranking_3");
  EXPECT_EQ(d.Label(row + "WRankChild_7/Sp_Des/Sp_PvpPoint/Lbl_PvpPoint"), "250");
  EXPECT_TRUE(d.Exists(row + "WRankChild_10"));
}

TEST_F(RankingPvp, TheEntryOpensTheLadderOnlyFromItsStage) {
  EnterAsNewRole();
  Open(game::CtrlName::PvpMain);
  // Short of stage 6-5 the button names the stage that opens it.
  auto chapters = d.Rt().Data().Chapters();
  // A reference into the client's chapter data, so the assignments below change the progress the
  // button checks.
  auto& last = *chapters->back();
  const game::Value kept = last[1];
  // One short of 615, the value that opens the ladder further down.
  last[1] = game::Value("614");
  ASSERT_TRUE(d.ClickIn("PvpMainPanel", "Btn_RankingPvp"));
  d.Settle();
  EXPECT_EQ(d.Tip(), "此功能在攻克 6-5 关开放");
  EXPECT_EQ(d.Top(), "PvpMainPanel");
  last[1] = game::Value("615");
  ASSERT_TRUE(d.ClickIn("PvpMainPanel", "Btn_RankingPvp"));
  d.Settle();
  EXPECT_EQ(d.Top(), "RankingPvpPanel");
  (void)kept;
}

}  // namespace
