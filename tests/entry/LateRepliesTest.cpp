// The entry road on a slow network: a reply that comes after the player has
// moved on applies the server's state but opens nothing, and a button pressed
// again while its request is on its way sends nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "server/SectionHandlers.h"
#include "tests/driver/Driver.h"

namespace {

using server::QueuedReply;
namespace Attr = game::GameAttributeName;

class LateReplies : public ::testing::Test {
 public:
  LateReplies() : d(driver::DriverOptions::WithServer()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    d.Server().ClearRequests();  // the channel's own login at start-up
  }
  size_t Sent(const std::string& function) {
    auto r = d.Server().Requests();
    return static_cast<size_t>(std::count_if(r.begin(), r.end(), [&](auto& q) { return q.function == function; }));
  }
  size_t LogCount(std::string_view text) {
    size_t n = 0;
    for (const auto& line : d.Host().log.Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  size_t RoleReports() {
    size_t n = 0;
    for (auto& c : d.Host().channel.Calls()) n += c.op == "outInGame";
    return n;
  }
  void AddAccount(const std::string& name, const std::string& pass) {
    d.Server().WithState([&](server::ServerState& s) {
      int64_t uid = 0;
      return s.AddAccount(name, pass, &uid);
    });
  }
  // Registers through the form and lands on the section screen.
  void RegisterAndLogIn() {
    ASSERT_TRUE(d.RegisterThroughForm("player01", "secret99"));
  }
  void ToRoleCreation() {
    RegisterAndLogIn();
    ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
    ASSERT_TRUE(d.Reach("RegNickNamePanel"));
    ASSERT_TRUE(d.Settle());
    d.TypeIn("RegNickNamePanel", "Ipt_Name", "魔王小明");
  }
  // A player with a role, signed out to the form and logged in again.
  void ReturningPlayerOnTheSectionScreen() {
    ToRoleCreation();
    ASSERT_TRUE(d.ClickIn("RegNickNamePanel", "Btn_StartGame"));
    ASSERT_TRUE(d.Reach("MainPanel"));
    ASSERT_TRUE(d.Settle());
    // The first lesson lies over a new player's hub.
    ASSERT_TRUE(d.PlayFirstLessonsToHub());
    ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_Setting"));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(d.ClickIn("WndSettingPanel", "Btn_Signout"));
    ASSERT_TRUE(d.Reach("LoginPanel"));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
    ASSERT_TRUE(d.Reach("SelServerPanel"));
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(d.ClickIn("NoticePanel", "Btn_Ok"));
    // Forget the first entry's state, so the test sees what a late reply loads.
    d.Rt().Data().SetGameAttribute(Attr::UserGameData, std::monostate{});
    d.Server().ClearRequests();
  }

  driver::Driver d;
};

TEST_F(LateReplies, EnterThenBackStaysOnTheFormAndKeepsTheLoadedState) {
  ReturningPlayerOnTheSectionScreen();
  const size_t reports = RoleReports();
  d.Server().QueueReply("EnterSection", QueuedReply::Slow(300));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_Back"));
  ASSERT_EQ(d.Top(), "LoginPanel");
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("EnterSection"), 1u);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel"}));
  EXPECT_FALSE(d.Exists("MainPanel"));
  EXPECT_TRUE(d.Rt().Get<game::SceneUIManager>().GetPublicPanel().IsNull());
  EXPECT_EQ(RoleReports(), reports);
  // The state the server sent is the client's copy all the same.
  auto player = d.Rt().Data().UserData();
  ASSERT_TRUE(player);
  EXPECT_EQ((*player)[game::UserGameData::NickName].text(), "魔王小明");
}

// The guard belongs to the button of one screen instance: a section screen
// built anew can enter while the old one's request is still on its way.
TEST_F(LateReplies, ANewSectionScreenIsNotHeldByTheOldOnesRequest) {
  ReturningPlayerOnTheSectionScreen();
  d.Server().QueueReply("EnterSection", QueuedReply::Slow(800));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
  // The old request reaches the server before the new login replaces its
  // session; otherwise a busy machine may deliver the login first.
  ASSERT_TRUE(d.RunUntil([&] { return Sent("EnterSection") == 1u; }));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_Back"));
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
  ASSERT_TRUE(d.Reach("SelServerPanel"));
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("NoticePanel"); }));
  ASSERT_TRUE(d.ClickIn("NoticePanel", "Btn_Ok"));
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("EnterSection"), 2u);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel"}));
}

TEST_F(LateReplies, LateLoginDoesNotReplaceTheRegistrationForm) {
  AddAccount("player02", "secret02");
  d.Server().QueueReply("Login", QueuedReply::Slow(300));
  d.TypeIn("LoginPanel", "Input_UserName", "player02");
  d.TypeIn("LoginPanel", "Input_Password", "secret02");
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Register"));
  ASSERT_EQ(d.Top(), "RegisterPanel");
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel", "RegisterPanel"}));
  EXPECT_FALSE(d.Exists("SelServerPanel"));
  EXPECT_FALSE(d.Exists("NoticePanel"));
  // The login itself succeeded: its session and user id are kept.
  EXPECT_FALSE(d.Rt().Data().GetValue(Attr::Session).text().empty());
  EXPECT_FALSE(d.Rt().Data().GetValue(Attr::UserID).text().empty());

  // The form still works: back, and a second login goes through.
  ASSERT_TRUE(d.ClickIn("RegisterPanel", "Btn_Back"));
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Login"));
  ASSERT_TRUE(d.Reach("SelServerPanel"));
}

// Each button's request and the requests its reply chains to are sent once,
// however often the button is pressed meanwhile; the state loads once.
struct PressCase {
  const char* name;
  void (LateReplies::*setUp)();
  const char* panel;
  const char* button;
  const char* slowFunction;
  std::vector<std::pair<std::string, size_t>> sent;  // function, requests in all (the last one is EnterSection)
  size_t reports;                                    // role reports of the entry
};

class DoublePress : public LateReplies, public ::testing::WithParamInterface<PressCase> {
 public:
  void RunSetUp() { (this->*GetParam().setUp)(); }
};

TEST_P(DoublePress, SendsOnceAndLoadsOnce) {
  const PressCase& c = GetParam();
  RunSetUp();
  const size_t reports = RoleReports();
  const size_t loads = LogCount("SelServer: EnterSection reply 7|");
  d.Server().QueueReply(c.slowFunction, QueuedReply::Slow(400));
  if (std::string(c.slowFunction) != "EnterSection") d.Server().QueueReply("EnterSection", QueuedReply::Slow(400));
  ASSERT_TRUE(d.ClickIn(c.panel, c.button));
  ASSERT_TRUE(d.ClickIn(c.panel, c.button));
  // Pressed again while the request its reply chains to is on its way.
  ASSERT_TRUE(d.RunUntil([&] { return Sent("EnterSection") >= c.sent.back().second; }));
  d.ClickIn(c.panel, c.button);
  ASSERT_TRUE(d.Reach("MainPanel"));
  ASSERT_TRUE(d.Settle());
  for (const auto& [function, n] : c.sent) EXPECT_EQ(Sent(function), n) << function;
  EXPECT_EQ(LogCount("SelServer: EnterSection reply 7|") - loads, 1u);
  EXPECT_EQ(RoleReports() - reports, c.reports);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel"}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DoublePress,
    ::testing::Values(PressCase{"Enter", &LateReplies::ReturningPlayerOnTheSectionScreen, "SelServerPanel",
                                "Btn_ServerLogin", "EnterSection", {{"EnterSection", 1}}, 1},
                      PressCase{"RoleCreation", &LateReplies::ToRoleCreation, "RegNickNamePanel", "Btn_StartGame",
                                "SectionRegister", {{"SectionRegister", 1}, {"EnterSection", 2}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LateReplies, RegistrationDoublePressCreatesOneAccountAndLogsInOnce) {
  d.Server().QueueReply("addUser", QueuedReply::Slow(400));
  d.Server().QueueReply("Login", QueuedReply::Slow(400));
  ASSERT_TRUE(d.ClickIn("LoginPanel", "Btn_Register"));
  d.TypeIn("RegisterPanel", "Input_UserName", "player03");
  d.TypeIn("RegisterPanel", "Input_Password", "secret03");
  ASSERT_TRUE(d.ClickIn("RegisterPanel", "Btn_Register"));
  ASSERT_TRUE(d.ClickIn("RegisterPanel", "Btn_Register"));
  ASSERT_TRUE(d.RunUntil([&] { return Sent("Login") == 1; }));
  ASSERT_TRUE(d.ClickIn("RegisterPanel", "Btn_Register"));  // during the login that follows
  ASSERT_TRUE(d.Reach("SelServerPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("addUser"), 1u);
  EXPECT_EQ(Sent("Login"), 1u);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel", "SelServerPanel[NoticePanel]"}));
}

// A hub rebuilt while its first progress request is on its way: the old
// request's reply writes nothing into the new hub's copies and ends its chain.
TEST_F(LateReplies, RebuiltHubRunsOneChain) {
  ReturningPlayerOnTheSectionScreen();
  ASSERT_TRUE(d.ClickIn("SelServerPanel", "Btn_ServerLogin"));
  ASSERT_TRUE(d.Reach("MainPanel"));
  ASSERT_TRUE(d.Settle());
  d.Server().ClearRequests();
  d.Server().QueueReply("ActivityIn", QueuedReply::Slow(500));
  d.Rt().Get<game::CtrlManager>().Open("Main");
  ASSERT_TRUE(d.RunUntil([&] { return Sent("ActivityIn") == 1; }));
  d.Rt().Get<game::CtrlManager>().Open("Main");
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("ActivityIn"), 2u);
  EXPECT_EQ(Sent("Mail"), 1u);
  EXPECT_EQ(Sent("AchieveIn"), 1u);
  EXPECT_TRUE(d.Logged("the hub that asked is gone"));
}

}  // namespace
