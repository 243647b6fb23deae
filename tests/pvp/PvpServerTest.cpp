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
 public:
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

std::string DbPath() {
  return (fs::temp_directory_path() / ("pvp-server-" + std::to_string(::getpid()) + ".db")).string();
}
void RemoveDb() {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath() + suffix, ec);
}

// One run of the client against a server on the test's database file.
struct Session : PvpServer {
  Session() : PvpServer(OnFile(DbPath())) {}
  void TestBody() override {}
};

// The first session: a won arena fight, its streak reward and the repeat refusal.
void FirstSession(server::Json* kept) {
  Session t;
  auto& d = t.d;
  t.EnterAsNewRole("pvpkept01", "留存魔王");
  t.Open(game::CtrlName::RankingPvp);  // joins the ladder
  t.Open(game::CtrlName::ArenaPvp);
  auto& arena = d.Rt().Get<game::ArenaPvpPanel>();
  ASSERT_EQ(arena.competitorsTab.size(), 5u);
  int won = -1;
  int position = 0;
  for (int p = 1; p <= 5 && won != game::BATTLEWIN; ++p) won = t.ArenaFight(position = p);
  ASSERT_EQ(won, game::BATTLEWIN);
  // The first win of the period names a reward of row "1" and files it as a mail.
  const auto mails = d.Server().WithState([&](server::ServerState& s) { return s.Hub().Of(t.uid).mails; });
  ASSERT_FALSE(mails.empty());
  EXPECT_NE(mails.back().second.find("竞技场连胜奖励"), std::string::npos);
  // A second challenge of the beaten opponent is refused as a repeat: marked, and no new period.
  d.Server().ClearRequests();
  EXPECT_EQ(t.ArenaFight(position), -1);
  EXPECT_EQ(t.Sent("InPVPWar"), 0);
  EXPECT_EQ(arena.competitorsTab[static_cast<size_t>(position - 1)].IsWin, 1);
  *kept = d.Server().WithState([&](server::ServerState& s) { return *s.Pvp().Find(t.uid, 1); });
  EXPECT_EQ((*kept)["arena"]["beaten"].size(), 1u);
}

TEST(PvpServerKept, ARestartedServerAnswersTheSamePeriodWithItsBeatenOpponent) {
  RemoveDb();
  server::Json kept;
  FirstSession(&kept);
  ASSERT_TRUE(kept.contains("arena"));
  {
    Session t;
    auto& d = t.d;
    ASSERT_TRUE(d.LogInThroughForm("pvpkept01", "secret99"));
    ASSERT_TRUE(d.EnterSectionToHub());
    t.uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
    const auto again = d.Server().WithState([&](server::ServerState& s) {
      const server::Json* rec = s.Pvp().Find(t.uid, 1);
      return rec ? *rec : server::Json();
    });
    EXPECT_EQ(again["arena"], kept["arena"]);
    // This device stores nothing: the period is asked for, and it is the kept one.
    t.Open(game::CtrlName::ArenaPvp);
    auto& arena = d.Rt().Get<game::ArenaPvpPanel>();
    ASSERT_EQ(arena.competitorsTab.size(), 5u);
    EXPECT_EQ(arena.competitorsTab[0].UserID, kept["arena"]["pool"][0]["id"].get<std::string>());
    EXPECT_EQ(arena.DekaronTimes, kept["arena"]["fight"].get<int64_t>());
    // The ladder was kept too: the role still holds its place.
    const bool onLadder = d.Server().WithState([&](server::ServerState& s) {
      const server::Json* l = s.Pvp().Find(0, 1);
      return l && (*l)["slots"].size() == 501 && (*l)["slots"][500]["id"] == std::to_string(t.uid);
    });
    EXPECT_TRUE(onLadder);
  }
  RemoveDb();
}

}  // namespace
