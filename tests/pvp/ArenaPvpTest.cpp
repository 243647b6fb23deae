// The arena period as the client keeps it: stored start, list and count,
// lapsing after 7200 s of server time, and the paid refresh.
#include <optional>

#include "Controller/ArenaPvpCtrl.h"
#include "View/ArenaPvpPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/pvp/PvpFixture.h"

namespace {

using pvp_test::PvpTest;

class ArenaPvp : public PvpTest {
 protected:
  std::string Ago(int64_t seconds) { return d.Host().game.GetServerTime().AddSeconds(-seconds).Text(); }
  // A period as an earlier opening stored it: three opponents, the second beaten, four challenges left.
  void StorePeriod(int64_t ago) {
    Save().SaveArenaPvpTime(Ago(ago));
    Save().SaveArenaPvpOpponent("甲,100,101,10001,0;乙,200,102,10002,1;丙,300,103,10003,0");
    Save().SaveArenaPvpDekaronTimes(game::Value(4));
  }
  game::ArenaPvpPanel& View() { return d.Rt().Get<game::ArenaPvpPanel>(); }
  std::string Times() { return d.Label("UIRoot/ArenaPvpPanel/Anchor_Center/Panel/Sp_Info/Lbl_Times"); }
  std::string Timer() { return d.Label("UIRoot/ArenaPvpPanel/Anchor_Center/Panel/Sp_Info/Lbl_Timer"); }
  bool Row(int n) { return !d.FindIn("ArenaPvpPanel", "Sp_ArenaPlayerInfo_" + std::to_string(n)).IsNull(); }
};

TEST_F(ArenaPvp, OpeningAsksForAPeriodOnlyWhenNoneIsStoredOrTheStoredOneHasLapsed) {
  EnterAsNewRole();
  struct Case {
    std::optional<int64_t> storedAgo;  // nothing: no period stored
    bool asks;
  };
  const Case cases[] = {{std::nullopt, true}, {0, false}, {7199, false}, {7200, false}, {7201, true}, {86400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedAgo ? std::to_string(*c.storedAgo) + " s ago" : "nothing stored");
    // Stored once the entry has settled, so that no frame awaiting a reply
    // moves the clock between the store and the arena's opening.
    Open(game::CtrlName::PvpMain);
    Save().SaveArenaPvpTime("");
    if (c.storedAgo) StorePeriod(*c.storedAgo);
    d.Server().ClearRequests();
    Open(game::CtrlName::ArenaPvp);
    EXPECT_EQ(Sent("InPVPWar"), c.asks ? 1 : 0);
    if (c.asks) {
      // The server's period: five opponents, none beaten, ten challenges.
      EXPECT_TRUE(Row(5));
      EXPECT_EQ(Times(), "10");
      EXPECT_EQ(d.Rt().Get<game::ArenaPvpCtrl>().GetWinTimes(), 0);
    } else {
      // Rebuilt from storage: the same list, win marks and count.
      EXPECT_TRUE(Row(3));
      EXPECT_FALSE(Row(4));
      EXPECT_EQ(Times(), "4");
      EXPECT_EQ(d.Rt().Get<game::ArenaPvpCtrl>().GetWinTimes(), 1);
      EXPECT_FALSE(d.Active("UIRoot/ArenaPvpPanel/Anchor_Center/Panel/Go_List/ScrollView_ArenaPvp/Grid_ArenaPvp/"
                            "Sp_ArenaPlayerInfo_1/Sp_Win"));
      EXPECT_TRUE(d.Active("UIRoot/ArenaPvpPanel/Anchor_Center/Panel/Go_List/ScrollView_ArenaPvp/Grid_ArenaPvp/"
                           "Sp_ArenaPlayerInfo_2/Sp_Win"));
    }
  }
}

TEST_F(ArenaPvp, AnOpenScreenAsksOnceWhenThePeriodRunsOutAndNotAgainWhileRefused) {
  EnterAsNewRole();
  Open(game::CtrlName::ArenaPvp);
  ASSERT_EQ(Sent("InPVPWar"), 1);
  // Countdown over the test clock, then the lapse: one request at the next
  // tick, refused, and none at the ticks after it.
  struct Step {
    double wait;  // to this many seconds since the period's start
    const char* timer;  // "" : the label is left as it was
    int requests;       // InPVPWar sent since the period began
  };
  d.Server().QueueReply("InPVPWar", server::QueuedReply::Code("851"));
  const Step steps[] = {{1, "1:59:59", 1}, {3600, "1:00:00", 1}, {7199, "0:01", 1},
                        {7200, "0:00", 1}, {7201, "", 2},           {7211, "", 2}};
  const std::string start = View().ArenaPvpTime;
  for (const Step& s : steps) {
    // Halfway into the target second, whatever fraction the clock stands at.
    const double since =
        (d.Host().game.GetServerTime().Millis() - d.Host().game.StrTimeToDateTime(start)->Millis()) / 1000.0;
    Wait(s.wait + 0.5 - since);
    // The screen's tick, at this instant (its 1 s timer runs too, unaligned).
    d.Host().Dispatch([&] { d.Rt().Get<game::ArenaPvpCtrl>().Tick(); });
    d.Settle();
    if (*s.timer) {
      EXPECT_EQ(Timer(), s.timer);
    }
    EXPECT_EQ(Sent("InPVPWar"), s.requests) << "after " << s.wait << " s more";
  }
  // Opening the screen again asks again, and the new period counts from its start.
  Open(game::CtrlName::PvpMain);
  Open(game::CtrlName::ArenaPvp);
  EXPECT_EQ(Sent("InPVPWar"), 3);
  Wait(1);
  EXPECT_EQ(Timer().substr(0, 5), "1:59:");
  EXPECT_TRUE(Row(5));
}

TEST_F(ArenaPvp, AReplyWhoseStartHasAlreadyLapsedIsAskedAgainAtTheNextTick) {
  EnterAsNewRole();
  const std::string old = d.Host().game.GetServerTime().AddSeconds(-7300).Tostring("yyyyMMddHHmmss");
  d.Server().QueueReply("InPVPWar", server::QueuedReply::Raw(
                                        "49|{\"result\":\"200\",\"competitors\":[{\"n\":\"甲\",\"hp\":\"1\",\"id\":\"101\","
                                        "\"role\":\"10001\"}],\"fight\":\"10\",\"start\":\"" + old + "\"}"));
  Open(game::CtrlName::ArenaPvp);
  ASSERT_EQ(Sent("InPVPWar"), 1);
  Wait(1);
  EXPECT_EQ(Sent("InPVPWar"), 2);
  EXPECT_TRUE(Row(5));
}

TEST_F(ArenaPvp, APaidRefreshTakesSixtyDiamondsAndSetsTheMonthCardCount) {
  EnterAsNewRole();
  auto user = d.Rt().Data().UserData();
  (*user)[game::UserGameData::IsVip] = game::Value("1");
  Open(game::CtrlName::ArenaPvp);
  View().SaveArenaPvpDekaronTimes(3);
  const double diamonds = (*user)[game::UserGameData::Diamond].num();
  ASSERT_TRUE(d.ClickIn("ArenaPvpPanel", "Btn_RefreshOpponent"));
  d.Settle();
  EXPECT_EQ(Sent("PVPref"), 0);  // the cost dialog first
  ASSERT_TRUE(d.ClickIn("WndExpendPanel", "Btn_Ok"));
  d.Settle();
  EXPECT_EQ(Sent("PVPref"), 1);
  EXPECT_EQ((*user)[game::UserGameData::Diamond].num(), diamonds - 60);
  EXPECT_EQ(Times(), "12");
  EXPECT_EQ(Save().ReadArenaPvpDekaronTimes().value_or(""), "12");
  // The server took the same diamonds (its month card is not held, so its count is its own).
  (*user)[game::UserGameData::IsVip] = game::Value("0");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(ArenaPvp, AWinMarksTheOpponentAndTheProgressStandsAtTheWinsOverNine) {
  EnterAsNewRole();
  Open(game::CtrlName::ArenaPvp);
  auto& view = View();
  auto bar = [&] {
    return d.Host().scene.Get<host::Slider>(
        d.Find("UIRoot/ArenaPvpPanel/Anchor_Center/Panel/Sp_Info/ScrollBar_WinProgress"));
  };
  for (int i = 1; i <= 4; ++i) view.SetWinState(i, 1);
  d.Rt().Get<game::ArenaPvpCtrl>().RefreshWinTimes();
  ASSERT_NE(bar(), nullptr);
  EXPECT_DOUBLE_EQ(bar()->value, 4.0 / 9.0);
  // Stored at once: a new opening within the period shows the marks.
  Open(game::CtrlName::PvpMain);
  Open(game::CtrlName::ArenaPvp);
  EXPECT_EQ(d.Rt().Get<game::ArenaPvpCtrl>().GetWinTimes(), 4);
  EXPECT_EQ(Sent("InPVPWar"), 1);
}

TEST_F(ArenaPvp, AResultReportedAfterTheListWasReplacedMarksTheOpponentFoughtOrNobody) {
  EnterAsNewRole();
  Open(game::CtrlName::ArenaPvp);
  auto& v = View();
  using game::Competitor;
  // The battle asks for the opponent when it sends the challenge.
  const std::string fought = v.CompetitorUserId(2).value_or("");
  ASSERT_FALSE(fought.empty());
  // The period lapses while the fight is on: a new list, the same opponent now third.
  v.ResetInfo();
  v.competitorsTab = {Competitor{"甲", "", "1", "901", "10001", 0}, Competitor{"乙", "", "1", "902", "10001", 0},
                      Competitor{"丙", "", "1", fought, "10001", 0}};
  v.SetWinState(2, 1);
  EXPECT_EQ(v.competitorsTab[1].IsWin, 0);
  EXPECT_EQ(v.competitorsTab[2].IsWin, 1);
  // An opponent the new period does not hold: nobody is marked.
  v.CompetitorUserId(1);
  v.ResetInfo();
  v.competitorsTab = {Competitor{"丁", "", "1", "903", "10001", 0}};
  v.SetWinState(1, 1);
  EXPECT_EQ(v.competitorsTab[0].IsWin, 0);
  // Without a change of list the position counts.
  v.CompetitorUserId(1);
  v.SetWinState(1, 1);
  EXPECT_EQ(v.competitorsTab[0].IsWin, 1);
}

TEST_F(ArenaPvp, TheEntryCountsDownTheStoredPeriodAndNeverAsksForOne) {
  EnterAsNewRole();
  struct Case {
    std::optional<int64_t> storedAgo;
    const char* label;
  };
  const Case cases[] = {{std::nullopt, "--:--"},  // the template's text
                        {0, "2:00:00"}, {1, "1:59:59"}, {7199, "0:01"}, {7200, "0:00"}, {9000, "0:00"}};
  for (const Case& c : cases) {
    Save().SaveArenaPvpTime(c.storedAgo ? Ago(*c.storedAgo) : "");
    d.Server().ClearRequests();
    Open(game::CtrlName::PvpMain);
    EXPECT_EQ(d.Label("UIRoot/PvpMainPanel/Anchor_Center/Panel/Btn_ArenaPvp/Lbl_Time"), c.label)
        << (c.storedAgo ? *c.storedAgo : -1);
    EXPECT_EQ(Sent("InPVPWar"), 0);
  }
}

}  // namespace
