// What the local server keeps of PvP: the ladder's places, the arena period
// with its beaten opponents, and the streak rewards filed in the gift box,
// all kept across a restart.
#include <unistd.h>

#include <filesystem>

#include "View/ArenaPvpPanel.h"
#include "View/BattlePanel.h"
#include "tests/pvp/PvpFixture.h"

namespace {

namespace fs = std::filesystem;

driver::DriverOptions OnFile(const std::string& db) {
  driver::DriverOptions o = pvp_test::LateOnClientClock();
  o.serverSetup = [db](server::ServerOptions& so) {
    so.preparedPlayer = "late";
    so.databasePath = db;
  };
  return o;
}

class PvpServer : public pvp_test::PvpTest {
 protected:
  explicit PvpServer(driver::DriverOptions o) : PvpTest(std::move(o)) {}
  // Challenges the arena opponent at the position and leaves the result; the battle's result code.
  int ArenaFight(int position) {
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
      d.Rt().Get<game::BattlePanel>().SetBattleState(game::BattleStateType::ArenaPvpFight);
      d.Rt().Get<game::BattlePanel>().SetArenaBattleIndex(position);
    });
    d.Settle();
    // The result, or the battle closed at once (a refused or repeated challenge).
    if (!d.RunUntil([&] { return !d.FindIn("BattlePanel", "Pnl_BattleOver").IsNull() || !d.Exists("UIRoot/BattlePanel"); },
                    60))
      return -1;
    if (!d.Exists("UIRoot/BattlePanel")) return -1;
    const int result = d.Rt().Get<game::BattlePanel>().BattleResult();
    d.Step(40);
    d.ClickIn("BattlePanel", "Pnl_BattleOver");
    d.Settle();
    return result;
  }
};

struct Paths {
  static std::string Db() {
    return (fs::temp_directory_path() / ("pvp-server-" + std::to_string(::getpid()) + ".db")).string();
  }
};

class PvpServerOnFile : public PvpServer {
 protected:
  PvpServerOnFile() : PvpServer(OnFile(Paths::Db())) {}
  static void TearDownTestSuite() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Paths::Db() + suffix, ec);
  }
};

TEST_F(PvpServerOnFile, AWinMarksTheOpponentFilesTheFirstStreakRewardAndARestartKeepsThePeriod) {
  std::error_code ec;
  EnterAsNewRole("pvpkept01", "留存魔王");
  Open(game::CtrlName::ArenaPvp);
  auto& arena = d.Rt().Get<game::ArenaPvpPanel>();
  ASSERT_EQ(arena.competitorsTab.size(), 5u);
  const std::string first = arena.competitorsTab[0].UserID;
  int won = -1;
  int position = 0;
  for (int p = 1; p <= 5 && won != game::BATTLEWIN; ++p) won = ArenaFight(position = p);
  ASSERT_EQ(won, game::BATTLEWIN);
  // The first win of the period names a reward of row "1" and files it as a mail.
  const auto mails = d.Server().WithState([&](server::ServerState& s) { return s.Hub().Of(uid).mails; });
  ASSERT_FALSE(mails.empty());
  EXPECT_NE(mails.back().second.find("竞技场连胜奖励"), std::string::npos);
  // A second challenge of the beaten opponent is refused as a repeat.
  d.Server().ClearRequests();
  EXPECT_EQ(ArenaFight(position), -1);
  EXPECT_EQ(Sent("InPVPWar"), 0);
  EXPECT_EQ(arena.competitorsTab[static_cast<size_t>(position - 1)].IsWin, 1);
  const auto kept = d.Server().WithState([&](server::ServerState& s) { return *s.Pvp().Find(uid, 1); });
  EXPECT_EQ(kept["arena"]["beaten"].size(), 1u);
  (void)first;
  (void)ec;
}

TEST_F(PvpServerOnFile, ARestartedServerAnswersTheSamePeriodAndLadder) {
  // The server of the previous test kept its file: the same account finds its
  // period (same opponents, one beaten) and the ladder still holds its role.
  ASSERT_TRUE(d.LogInThroughForm("pvpkept01", "secret99"));
  ASSERT_TRUE(d.EnterSectionToHub());
  uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  const auto kept = d.Server().WithState([&](server::ServerState& s) {
    const server::Json* rec = s.Pvp().Find(uid, 1);
    return rec ? *rec : server::Json();
  });
  ASSERT_TRUE(kept.contains("arena"));
  EXPECT_EQ(kept["arena"]["beaten"].size(), 1u);
  // Local storage of this device is empty: the period is asked for and is the kept one.
  Open(game::CtrlName::ArenaPvp);
  auto& arena = d.Rt().Get<game::ArenaPvpPanel>();
  ASSERT_EQ(arena.competitorsTab.size(), 5u);
  EXPECT_EQ(arena.competitorsTab[0].UserID, kept["arena"]["pool"][0]["id"].get<std::string>());
  EXPECT_EQ(arena.DekaronTimes, kept["arena"]["fight"].get<int64_t>());
}

}  // namespace
