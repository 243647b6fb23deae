// The real client against the local server: after the login every request
// carries the login's session in its header and is accepted; a new login
// replaces the token the client sends.
#include <gtest/gtest.h>

#include <set>

#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "server/Message.h"
#include "tests/driver/Driver.h"

namespace {

class SessionRoad : public ::testing::Test {
 protected:
  SessionRoad() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  std::string ServerSession() {
    return d.Server().WithState([](server::ServerState& s) {
      const server::Account* a = s.FindAccount("player02");
      return a ? a->session : std::string();
    });
  }
  // Every recorded request after the login: functions and the tokens they carried.
  void ExpectAllCarry(const std::string& session, const std::set<std::string>& mustInclude) {
    std::set<std::string> seen;
    for (const auto& r : d.Server().Requests()) {
      if (r.function == "Login" || r.function == "addUser") {
        EXPECT_EQ(r.Header(server::kSessionHeader), "") << r.function;
        continue;
      }
      seen.insert(r.function);
      EXPECT_EQ(r.Header(server::kSessionHeader), session) << r.function;
    }
    for (const auto& fn : mustInclude) EXPECT_TRUE(seen.count(fn)) << fn;
    for (const auto& line : d.Server().LogLines()) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
  }

  driver::Driver d;
};

TEST_F(SessionRoad, TheClientSendsTheLoginsSessionWithEveryLaterRequest) {
  ASSERT_TRUE(d.RegisterAndEnterNewRole("player02", "secret99", "会话魔王"));
  const std::string first = ServerSession();
  ASSERT_FALSE(first.empty());
  ExpectAllCarry(first, {"EnterSection", "SectionRegister", "ActivityIn", "Mail", "AchieveIn"});

  // The first lesson lies over the new player's hub; its report is a
  // section request too.
  ASSERT_TRUE(d.PlayFirstLessonsToHub());
  ExpectAllCarry(first, {"SetLP"});

  // Sign out and in again: the new login's token replaces the old one.
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Signout"));
  ASSERT_TRUE(d.Reach("LoginPanel"));
  d.Settle();
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
  ASSERT_TRUE(d.Reach("SelServerPanel"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("NoticePanel", "Btn_Ok"));
  ASSERT_TRUE(d.EnterSectionToHub());
  const std::string second = ServerSession();
  EXPECT_NE(second, first);
  ExpectAllCarry(second, {"EnterSection", "ActivityIn", "Mail", "AchieveIn"});
}

}  // namespace
