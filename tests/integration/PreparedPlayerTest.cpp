// Every prepared player of the local server is a state the client loads
// without a fault, with the progress and the open features it promises.
#include <gtest/gtest.h>

#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "Controller/GuideCtrl.h"
#include "Controller/SelServerCtrl.h"
#include "Logic/CtrlManager.h"
#include "tests/driver/Driver.h"

namespace {

driver::DriverOptions As(const std::string& player) {
  auto o = driver::DriverOptions::WithServer();
  o.serverSetup = [player](server::ServerOptions& so) { so.preparedPlayer = player; };
  return o;
}

struct Prepared {
  const char* name;
  int64_t frontier;
  size_t monsters;
  int64_t guide;
  bool monsterButton, tower, pvp;  // open features (OpenFunc rows 6, 3, 4)
};

class PreparedPlayer : public ::testing::TestWithParam<Prepared> {};

// Register, log in, choose the section, create a role and reach the hub.
void EnterAsNewRole(driver::Driver& d) {
  d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
  d.Settle();
  ASSERT_TRUE(d.RegisterAndEnterNewRole("prepared1", "secret99", "老玩家"));
}

TEST_P(PreparedPlayer, LoadsIntoTheClientWithItsProgress) {
  const Prepared& p = GetParam();
  driver::Driver d(As(p.name));
  ASSERT_TRUE(d.Server().Running());
  ASSERT_NO_FATAL_FAILURE(EnterAsNewRole(d));

  for (const auto& l : d.Host().log.Lines())
    EXPECT_NE(l.level, host::LogLevel::Error) << l.text;
  auto& data = d.Rt().Data();
  EXPECT_EQ((*data.UserData())[game::UserGameData::NickName].text(), "老玩家");
  EXPECT_EQ((*data.UserData())[game::UserGameData::LearningPhase].i64(), p.guide);
  EXPECT_EQ(data.GetLastSection(), p.frontier);
  ASSERT_TRUE(data.Monsters());
  EXPECT_EQ(data.Monsters()->size(), p.monsters);
  ASSERT_TRUE(data.GetLeaderInfo());
  EXPECT_EQ(data.GetOpenLevelByType(6).i64() == 0, p.monsterButton);
  EXPECT_EQ(data.GetOpenLevelByType(3).i64() == 0, p.tower);
  EXPECT_EQ(data.GetOpenLevelByType(4).i64() == 0, p.pvp);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PreparedPlayer,
                         ::testing::Values(Prepared{"fresh", 111, 1, 0, false, false, false},
                                           Prepared{"guide1500", 414, 4, 1500, true, true, false},
                                           Prepared{"mid", 1014, 8, 2100, true, true, true},
                                           Prepared{"late", 3312, 25, 2100, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of the first lesson reports its progress; entering the section
// again resumes the guide at the next lesson instead of replaying the first.
TEST(GuideResume, TheNextEntryResumesAfterTheReportedLesson) {
  driver::Driver d(driver::DriverOptions::WithServer());
  ASSERT_NO_FATAL_FAILURE(EnterAsNewRole(d));
  auto& guide = d.Rt().Get<game::NoviceGuidance>();
  ASSERT_EQ(guide.GetCurGuide(), 100);
  d.Host().Dispatch([&] { d.Rt().Get<game::GuideCtrl>().SendSetLP(); });
  d.Settle();
  // Enter again from the section screen, as after signing out: a reply
  // starts the guide only for the screen that asked while it is in front.
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open("SelServer"); });
  d.Settle();
  d.Host().Dispatch([&] { d.Rt().Get<game::SelServerCtrl>().SendEnterSection(); });
  d.Settle();
  EXPECT_EQ((*d.Rt().Data().UserData())[game::UserGameData::LearningPhase].i64(), 200);
  EXPECT_EQ(guide.GetCurGuide(), 200);
}

TEST(PreparedPlayerName, AnUnknownOrUnsafeNameStopsTheStart) {
  for (const char* name : {"nosuch", "../settings/client", "Mid", "mid.json"}) {
    server::ServerOptions so;
    so.dataRoot = KO_DATA_ROOT;
    so.logSink = [](const std::string&) {};
    so.preparedPlayer = name;
    server::GameServer srv(so);
    EXPECT_FALSE(srv.Start()) << name;
    ASSERT_FALSE(srv.LogLines().empty());
    EXPECT_NE(srv.LogLines().back().find("prepared player"), std::string::npos) << srv.LogLines().back();
  }
}

}  // namespace
