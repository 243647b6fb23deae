// The login form, the channel login, registration and the loading screen,
// driven through the host against the local account server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/define.h"
#include "Controller/LoadingCtrl.h"
#include "Controller/LoginCtrl.h"
#include "Controller/RegisterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/SceneUIManager.h"
#include "View/LoginPanel.h"
#include "server/AccountHandlers.h"
#include "Controller/GuideCtrl.h"
#include "tests/driver/Driver.h"

namespace {

using game::CtrlManager;
using game::SceneUIManager;
namespace Attr = game::GameAttributeName;

// Path prefixes that P() completes with a widget name. The login and registration panels share
// their inner layout and differ in the root panel's name.
constexpr const char* kLogin = "LoginPanel/Anchor_Center/Panel/Sp_LoginBg/";
constexpr const char* kReg = "RegisterPanel/Anchor_Center/Panel/Sp_LoginBg/";
constexpr const char* kBox = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/";
std::string P(const char* base, const char* rest) { return std::string(base) + rest; }

// Stands in for a screen this build does not have: records that it was opened.
class RecordingCtrl : public game::ScreenController {
 public:
  // Both the runtime and the list are borrowed: the entry made in Awake lands in the fixture's own
  // vector, where the tests read it in opening order.
  RecordingCtrl(game::Runtime& rt, std::string screen, std::vector<std::string>& opened)
      : ScreenController(rt, screen), opened_(opened) {}
  void Awake() override { opened_.push_back(Screen()); }
  void OnCreate(host::ObjRef) override {}

 private:
  std::vector<std::string>& opened_;
};

// Runs the client and a local account server through one driver. Each test starts on the login
// form, with the startup channel login already answered and the request log empty.
class LoginFlow : public ::testing::Test {
 protected:
  // The sandbox channel has to be set before OnInitOK, because the login form that it brings up
  // starts a channel login at once. Set any later, that first login would be refused.
  explicit LoginFlow(bool sandboxChannel = false) {
    if (sandboxChannel)
      d.Server().SetSandboxChannel(d.Host().channel.partnerID());
    // Start as the host does: registry, managers, then the login screen.
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    // Screens that are not built in yet are only recorded.
    for (std::string_view s : {game::CtrlName::SelServer, game::CtrlName::Notice, game::CtrlName::Battle})
      if (!Ctrls().GetCtrl(s)) {
        // The fixture owns the stub and the manager is given a reference to it, so stubs must keep
        // it for as long as screens can be opened. Screens that already have a controller are left
        // alone.
        stubs.push_back(std::make_unique<RecordingCtrl>(d.Rt(), std::string(s), opened));
        Ctrls().AddCtrl(s, *stubs.back());
      }
    // The channel login started with the form answers first.
    d.Settle();
    // Drops the startup login from the log, so the request counts in the tests start from zero.
    d.Server().ClearRequests();
  }

  CtrlManager& Ctrls() { return d.Rt().Get<CtrlManager>(); }
  SceneUIManager& Ui() { return d.Rt().Get<SceneUIManager>(); }
  game::GameDataManager& Data() { return d.Rt().Data(); }
  // A code that is not in the message table gives an empty text, which would also equal an empty
  // tip.
  std::string Msg(int code) { return std::string(d.Rt().Excel().GetExcel_MsgInfo(code, "MsgInfo").value_or("")); }
  // Name of the panel on top of the screen stack, or an empty string when the stack is empty.
  std::string Top() {
    auto s = Ui().StackPanels();
    return s.empty() ? "" : d.Host().scene.GetName(s.back()).value_or("");
  }
  std::string Input(const std::string& path) {
    auto* t = d.Host().scene.Get<host::TextInput>(d.Find(path));
    return t ? t->value : "<none>";
  }
  void AddAccount(const std::string& name, const std::string& password) {
    d.Server().WithState([&](server::ServerState& s) { s.AddAccount(name, password, nullptr); });
  }
  // The account must exist, since the lookup result is dereferenced without a check.
  int64_t UidOf(const std::string& name) {
    return d.Server().WithState([&](server::ServerState& s) { return s.FindAccount(name)->uid; });
  }
  // Types the pair, presses the button and waits for the reply. A failed ASSERT in here leaves
  // this helper but not the calling test, which then goes on to its own checks.
  void FormLogin(const std::string& name, const std::string& password) {
    d.Type(P(kLogin, "Input_UserName"), name);
    d.Type(P(kLogin, "Input_Password"), password);
    ASSERT_TRUE(d.Click(P(kLogin, "Btn_Login")));
    d.Settle();
  }
  // Whether the section screen was asked for (built, or recorded when absent).
  bool SectionScreenOpened() {
    for (const auto& s : opened)
      if (s == "SelServer") return true;
    return d.Exists("SelServerPanel");
  }
  // Function names of the requests since the last ClearRequests, in the order the server recorded
  // them. Comparing the whole list also catches a request too many.
  std::vector<std::string> Functions() {
    std::vector<std::string> out;
    for (const auto& r : d.Server().Requests()) out.push_back(r.function);
    return out;
  }

  // Members are destroyed in reverse order: the stubs first, then the list they refer to, and the
  // driver they were built on last. Keep this order.
  driver::Driver d{driver::DriverOptions::WithServer()};
  std::vector<std::string> opened;
  std::vector<std::unique_ptr<RecordingCtrl>> stubs;
};

TEST_F(LoginFlow, FormBuildRemovesTheStartupScreenAndTheRefusedChannelLoginLeavesTheForm) {
  // The form is the single panel on the stack, so the startup screen is neither shown nor left
  // underneath.
  EXPECT_EQ(Top(), "LoginPanel");
  EXPECT_EQ(Ui().StackPanels().size(), 1u);
  EXPECT_FALSE(d.Host().game.GetGameAwake().IsShown());
  EXPECT_EQ(d.Host().channelCallback.LoginStarts(), 1);
  // Without a channel verifier the server refuses the sandbox login: its tip, nothing else.
  EXPECT_EQ(Ui().TipText(), Msg(840));
  // No user id in the store is how these tests recognise that nobody is logged in.
  EXPECT_FALSE(Data().GetValue(Attr::UserID).present());
  EXPECT_EQ(Input(P(kLogin, "Input_UserName")), "");
}

TEST_F(LoginFlow, FormLoginFillsTheAttributesSavesTheAccountAndOpensTheSectionScreen) {
  AddAccount("demonlord", "p&ss;w0rd");
  // The spaces around the name and before the password tell the two uses apart: the request
  // carries the trimmed pair, while the stored attribute and the saved account keep what was
  // typed.
  FormLogin("  demonlord ", " p&ss;w0rd");

  auto reqs = d.Server().Requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs.front().function, "Login");
  // Trimmed and percent-encoded, in this key order.
  EXPECT_EQ(reqs.front().rawBody, "username=demonlord&password=p%26ss%3Bw0rd&clientV=2100&test=ServerTest");

  // The uid is compared with the server's own record, which is found under the trimmed name.
  EXPECT_EQ(Data().GetValue(Attr::UserID).text(), std::to_string(UidOf("demonlord")));
  EXPECT_GE(Data().GetValue(Attr::Session).text().size(), 16u);
  EXPECT_EQ(Data().GetValue(Attr::UserName).text(), "  demonlord ");  // as typed
  auto sections = Data().Sections();
  // The size is asserted before the first element is read; the same guard stands before the notice
  // checks.
  ASSERT_TRUE(sections && sections->size() == 1);
  EXPECT_EQ((*(*sections)[0])[game::SectionInfo::SectionID].text(), "1");
  EXPECT_EQ((*(*sections)[0])[game::SectionInfo::AppServer].text(), d.Server().Url());
  auto notices = Data().GetShared<game::NoticeList>(Attr::LstNotice);
  ASSERT_TRUE(notices && notices->size() == 1);
  EXPECT_EQ((*(*notices)[0])[game::Notice::title].text(), "公告");
  EXPECT_EQ((*(*notices)[0])[game::Notice::stat].text(), "1");

  // Saved untrimmed: the name in local storage, the password only in the credential store.
  EXPECT_EQ(d.Host().game.GetSaveString("UserInfo").value_or(""), "  demonlord ");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("  demonlord ").value_or(""), " p&ss;w0rd");

  EXPECT_TRUE(SectionScreenOpened());
  // Analytics starts in this order once the login succeeded.
  std::vector<std::string> ops;
  for (const auto& e : d.Host().analytics.Events()) ops.push_back(e.op);
  const std::vector<std::string> start = {"SetinitWithAppIdAndChannelId", "setVersion", "SetReportMode", "SetLogin",
                                          "SetAccountInfo"};
  // At least five events must exist before the first five are copied out below. Events after them
  // are allowed.
  ASSERT_GE(ops.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(ops.begin(), ops.begin() + 5), start);
  const auto& ev = d.Host().analytics.Events();
  // The indexes follow the order just checked: 0 is the initialisation, 1 the version and 3 the
  // login, which gets the name as typed.
  EXPECT_EQ(ev[0].args, (std::vector<std::string>{d.Host().config.analyticsAppId, "CHANNEL_1"}));
  EXPECT_EQ(ev[1].args, (std::vector<std::string>{"2100"}));
  EXPECT_EQ(ev[3].args, (std::vector<std::string>{"  demonlord "}));
  // The session never reaches the log.
  EXPECT_FALSE(d.Logged(Data().GetValue(Attr::Session).text()));
}

// Checks the opening order in two ways. With two or more stubs it reads the recorded list, where
// SelServer must come before Notice. Otherwise it looks at the real screens: the section panel on
// top, with the notice window attached to it.
TEST_F(LoginFlow, SectionScreenIsRequestedFirstSoTheNoticeWindowSitsOnIt) {
  AddAccount("demonlord", "secret1");
  FormLogin("demonlord", "secret1");
  if (stubs.size() >= 2) {
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[0], "SelServer");
    EXPECT_EQ(opened[1], "Notice");
    return;
  }
  ASSERT_EQ(Top(), "SelServerPanel");
  std::vector<std::string> windows;
  // Windows belong to a stack panel and are not stack entries themselves, so they are asked for
  // through the top panel.
  for (auto w : Ui().WindowsOf(Ui().StackPanels().back())) windows.push_back(d.Host().scene.GetName(w).value_or(""));
  EXPECT_EQ(windows, (std::vector<std::string>{"NoticePanel"}));
}

// tip is a message table code. sent tells whether the form lets the request go out: true for
// refusals that the server makes, false for those that the client makes before sending.
struct RefusedCase {
  const char* name;
  const char* user;
  const char* password;
  int tip;
  bool sent;
};

// The name is checked before the password: with both empty the tip is 10001, and 10002 appears
// only once a name is there. Spaces count as empty for both fields. A wrong password and an
// unknown account are sent, and come back as 806 and 807.
TEST_F(LoginFlow, RefusedOrIncompleteLoginsShowTheMessageTableTipAndStayOnTheForm) {
  AddAccount("demonlord", "secret1");
  const RefusedCase cases[] = {
      {"wrong password", "demonlord", "secret2", 806, true},
      {"unknown account", "nobody_here", "secret1", 807, true},
      {"both empty", "", "", 10001, false},
      {"blank name", "   ", "secret1", 10001, false},
      {"password of spaces", "demonlord", "    ", 10002, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for every case, so that RequestCount covers this submission alone.
    d.Server().ClearRequests();
    FormLogin(c.user, c.password);
    EXPECT_EQ(Ui().TipText(), Msg(c.tip));
    EXPECT_EQ(d.Server().RequestCount(), c.sent ? 1u : 0u);
    EXPECT_EQ(Top(), "LoginPanel");
    EXPECT_FALSE(Data().GetValue(Attr::UserID).present());
    EXPECT_FALSE(SectionScreenOpened());
    // A refused or unsent pair must not be remembered for the next start.
    EXPECT_FALSE(d.Host().game.GetSaveString("UserInfo").has_value());
  }
}

// Three replies that must not log in: text that is not JSON, a success under message id 9 where
// Login answers with 4, and a success without uid and session. The account itself is valid, so
// nothing but the reply can be the reason.
TEST_F(LoginFlow, UnreadableOrIncompleteRepliesChangeNothing) {
  AddAccount("demonlord", "secret1");
  const server::QueuedReply replies[] = {
      server::QueuedReply::BrokenJson(),
      server::QueuedReply::Raw("9|{\"result\":\"200\",\"uid\":\"1\",\"session\":\"s\"}"),
      server::QueuedReply::Raw("4|{\"result\":\"200\",\"notice\":[],\"section\":[]}"),
  };
  for (const auto& r : replies) {
    // The queued reply takes the place of the handler's answer for the next Login, so it has to be
    // queued before the form is submitted.
    d.Server().QueueReply("Login", r);
    FormLogin("demonlord", "secret1");
    EXPECT_FALSE(Data().GetValue(Attr::UserID).present());
    EXPECT_FALSE(SectionScreenOpened());
    EXPECT_EQ(Top(), "LoginPanel");
  }
  // The server's own answer after them still logs in.
  FormLogin("demonlord", "secret1");
  // Shows that the bad replies left nothing behind that blocks a later login.
  EXPECT_TRUE(Data().GetValue(Attr::UserID).present());
}

TEST_F(LoginFlow, VersionChangeBoxQuitsWithEitherButton) {
  for (const char* button : {"Btn_Ok", "Btn_Cancel"}) {
    SCOPED_TRACE(button);
    // Each button gets its own driver, because a quit request made by the first button would
    // otherwise already be set when the second is tried.
    driver::Driver fresh{driver::DriverOptions::WithServer()};
    fresh.Host().Dispatch([&] { fresh.Rt().Get<game::GameManager>().OnInitOK(); });
    fresh.Settle();
    fresh.Server().QueueReply("Login", server::QueuedReply::Code("860"));
    fresh.Type(P(kLogin, "Input_UserName"), "demonlord");
    fresh.Type(P(kLogin, "Input_Password"), "secret1");
    ASSERT_TRUE(fresh.Click(P(kLogin, "Btn_Login")));
    fresh.Settle();
    EXPECT_EQ(fresh.Label(P(kBox, "Lbl_Title")), "系统提示");
    EXPECT_EQ(fresh.Label(P(kBox, "Sp_InfoBg/Lbl_Des")), "游戏版本已更新,请重新启动游戏！");
    // Showing the box must not quit by itself; the request may come only from the button press
    // that follows.
    EXPECT_FALSE(fresh.Host().app.QuitRequested());
    ASSERT_TRUE(fresh.Click(P(kBox, button)));
    EXPECT_TRUE(fresh.Host().app.QuitRequested());
  }
}

// Logs in, returns to the form and checks that the widgets show the saved pair while the panel's
// own copies of the input start empty.
TEST_F(LoginFlow, SavedAccountFillsTheNextFormAndFormStateStartsOver) {
  AddAccount("demonlord", "secret1");
  FormLogin(" demonlord", "secret1");
  // The saved account depends on a successful login, so the test stops here if there was none.
  ASSERT_TRUE(Data().GetValue(Attr::UserID).present());

  // Back to the form (as sign-out and the session time-out do).
  d.Host().Dispatch([&] { Ctrls().Open(game::CtrlName::Login); });
  d.Settle();
  EXPECT_EQ(Top(), "LoginPanel");
  // Reopening the form clears the stack: the section screen must not stay beneath or above it.
  EXPECT_EQ(Ui().StackPanels().size(), 1u);
  EXPECT_EQ(Input(P(kLogin, "Input_UserName")), " demonlord");
  EXPECT_EQ(Input(P(kLogin, "Input_Password")), "secret1");
  // The inputs are filled from the saved account, yet the panel's fields do not take that text
  // over. Both must be empty again after the earlier submission.
  EXPECT_EQ(d.Rt().Get<game::LoginPanel>().m_UserName, "");
  EXPECT_EQ(d.Rt().Get<game::LoginPanel>().m_Password, "");
  // The string storage holds the name alone.
  EXPECT_EQ(d.Host().game.GetSaveString("UserInfo").value_or(""), " demonlord");
}

TEST_F(LoginFlow, BlankSavedNameLeavesTheFormAsTheTemplateHasIt) {
  // Saved directly, because the form refuses a blank name and could never store this pair.
  d.Rt().Get<game::GameSaveManager>().SaveUserInfo("   ", "secret1");
  d.Host().Dispatch([&] { Ctrls().Open(game::CtrlName::Login); });
  d.Settle();
  EXPECT_EQ(Input(P(kLogin, "Input_UserName")), "");
  EXPECT_EQ(Input(P(kLogin, "Input_Password")), "");
}

// ---- channel login ----

class ChannelLoginFlow : public LoginFlow {
 protected:
  // Passes the flag down so that the verifier is in place before the base constructor starts the
  // client.
  ChannelLoginFlow() : LoginFlow(/*sandboxChannel=*/true) {}
};

TEST_F(ChannelLoginFlow, SandboxLoginSendsTheChannelKeySetLogsInAndKeepsTheSavedAccount) {
  // Nothing submitted through the form: the channel login already succeeded.
  EXPECT_TRUE(Data().GetValue(Attr::UserID).present());
  // The user name comes from the host's sandbox configuration, as no form was filled in.
  EXPECT_EQ(Data().GetValue(Attr::UserName).text(), d.Host().config.sandboxUser);
  EXPECT_TRUE(SectionScreenOpened());
  EXPECT_FALSE(d.Host().game.GetSaveString("UserInfo").has_value());

  // A later channel login (the section screen's Back) with a saved account in place.
  d.Rt().Get<game::GameSaveManager>().SaveUserInfo("keeper", "secret1");
  d.Host().Dispatch([&] { d.Host().channel.login(); });
  d.Settle();
  auto reqs = d.Server().Requests();
  // The startup login was cleared from the log by the fixture, so this is the later login alone.
  // It was the first to use a sandbox session, which is why the body below carries
  // sandbox-session-2.
  ASSERT_EQ(reqs.size(), 1u);
  const auto& h = d.Host();
  EXPECT_EQ(reqs[0].rawBody, "username=" + h.config.sandboxUser + "&password=&partnerID=" + h.channel.partnerID() +
                                 "&sess=sandbox-session-2&clientV=2100&channel=" + h.channel.channelID() +
                                 "&test=ServerTest");
  // A channel login must leave the saved form account alone, both the name and its password.
  EXPECT_EQ(d.Host().game.GetSaveString("UserInfo").value_or(""), "keeper");
  EXPECT_EQ(d.Host().credentials->GetSavedPassword("keeper").value_or(""), "secret1");
}

// The pair typed into the form is saved when a login succeeds. If the refused pair were kept
// around, the success of the channel login would store wrongpass under demonlord.
TEST_F(LoginFlow, RefusedFormSubmissionIsNotSavedByALaterChannelLogin) {
  AddAccount("demonlord", "secret1");
  FormLogin("demonlord", "wrongpass");
  EXPECT_EQ(Ui().TipText(), Msg(806));
  // The channel now vouches for its sessions, and its login completes.
  d.Server().SetSandboxChannel(d.Host().channel.partnerID());
  d.Host().Dispatch([&] { d.Host().channel.login(); });
  d.Settle();
  // This must hold for the two checks after it to mean anything: a login did succeed, and still
  // nothing was saved.
  EXPECT_TRUE(Data().GetValue(Attr::UserID).present());
  EXPECT_FALSE(d.Host().game.GetSaveString("UserInfo").has_value());
  EXPECT_FALSE(d.Host().credentials->GetSavedPassword("demonlord").has_value());
}

// ---- registration ----

struct RegisterCase {
  // user and password are typed exactly as given; name only labels the case in the test output.
  const char* name;
  const char* user;
  const char* password;
  int tip;  // 0: sent
};

// The limits are 6 to 14 bytes, not characters: 5 and 15 are refused, and 14 is accepted. A
// Chinese character takes three bytes in UTF-8, so five of them make 15. The name is judged fully
// before the password: "abcde" with an empty password gives 10003, not 10002.
TEST_F(LoginFlow, RegistrationChecksByteLengthsInOrder) {
  ASSERT_TRUE(d.Click(P(kLogin, "Btn_Register")));
  d.Settle();
  ASSERT_EQ(Top(), "RegisterPanel");
  const RegisterCase cases[] = {
      {"empty name", "", "", 10001},
      {"five letters", "abcde", "", 10003},
      {"fifteen letters", "abcdefghijklmno", "secret1", 10003},
      {"five Chinese characters are 15 bytes", "魔王大人好", "secret1", 10003},
      {"empty password", "abcdef", "   ", 10002},
      {"five-byte password", "abcdef", "12345", 10004},
      {"fifteen-byte password", "abcdef", "123456789012345", 10004},
      {"fourteen letters", "abcdefghijklmn", "secret1", 0},
      {"four Chinese characters are 12 bytes", "魔王大人", "一二三四", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d.Server().ClearRequests();
    // Blanks the tip first. Neighbouring cases expect the same code, so a tip left from the case
    // before could otherwise pass for a new one.
    Ui().ShowMessageTips("");
    d.Type(P(kReg, "Input_UserName"), c.user);
    d.Type(P(kReg, "Input_Password"), c.password);
    ASSERT_TRUE(d.Click(P(kReg, "Btn_Register")));
    d.Settle();
    if (c.tip) {
      EXPECT_EQ(Ui().TipText(), Msg(c.tip));
      // These refusals are made by the client, so the server must not see a request.
      EXPECT_EQ(d.Server().RequestCount(), 0u);
    } else {
      // Created, then logged in at once with the same pair.
      EXPECT_EQ(Functions(), (std::vector<std::string>{"addUser", "Login"}));
      auto reqs = d.Server().Requests();
      ASSERT_EQ(reqs.size(), 2u);
      EXPECT_EQ(reqs[1].Param("username"), c.user);
      EXPECT_EQ(reqs[1].Param("password"), c.password);
      EXPECT_TRUE(Data().GetValue(Attr::UserID).present());
      return;  // the first accepted case leaves the registration screen
    }
  }
}

// Registration trims its input and saves the trimmed name: " newlord1 " is stored as "newlord1".
// The login form differs here, since it saves the text as typed.
TEST_F(LoginFlow, RegistrationLogsInAtOnceAndTheSectionScreenTakesItsPlace) {
  ASSERT_TRUE(d.Click(P(kLogin, "Btn_Register")));
  d.Settle();
  d.Type(P(kReg, "Input_UserName"), " newlord1 ");
  d.Type(P(kReg, "Input_Password"), " secret1");
  ASSERT_TRUE(d.Click(P(kReg, "Btn_Register")));
  d.Settle();
  EXPECT_EQ(Functions(), (std::vector<std::string>{"addUser", "Login"}));
  EXPECT_EQ(Data().GetValue(Attr::UserID).text(), std::to_string(UidOf("newlord1")));
  EXPECT_EQ(d.Host().game.GetSaveString("UserInfo").value_or(""), "newlord1");
  EXPECT_TRUE(SectionScreenOpened());
  // This part needs the real section screen. It replaces the registration panel and does not lie
  // on top of it, so the stack is the login form and then the section screen.
  if (d.Exists("SelServerPanel")) {
    auto stack = Ui().StackPanels();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(d.Host().scene.GetName(stack[0]).value_or(""), "LoginPanel");
    EXPECT_EQ(d.Host().scene.GetName(stack[1]).value_or(""), "SelServerPanel");
    EXPECT_FALSE(d.Exists("RegisterPanel"));
    // The name kept for the automatic login is dropped together with the screen.
    EXPECT_EQ(d.Rt().Get<game::RegisterCtrl>().SentName(), "");
  }
}

// The name already exists, so addUser answers 841. No Login may follow a refusal, and the
// registration screen stays open for another try.
TEST_F(LoginFlow, RegistrationRefusalShowsItsTipAndBackReturnsToTheForm) {
  AddAccount("demonlord", "secret1");
  ASSERT_TRUE(d.Click(P(kLogin, "Btn_Register")));
  d.Settle();
  d.Type(P(kReg, "Input_UserName"), "demonlord");
  d.Type(P(kReg, "Input_Password"), "secret9");
  ASSERT_TRUE(d.Click(P(kReg, "Btn_Register")));
  d.Settle();
  EXPECT_EQ(Ui().TipText(), Msg(841));
  EXPECT_EQ(Functions(), (std::vector<std::string>{"addUser"}));
  EXPECT_EQ(Top(), "RegisterPanel");

  ASSERT_TRUE(d.Click(P(kReg, "Btn_Back")));
  d.Settle();
  EXPECT_EQ(Top(), "LoginPanel");
  EXPECT_FALSE(d.Exists("RegisterPanel"));
  // Leaving with Back forgets the submitted name, which the automatic login would otherwise still
  // have at hand.
  EXPECT_EQ(d.Rt().Get<game::RegisterCtrl>().SentName(), "");
}

// The reply to addUser is held back so that Back is pressed before it arrives. The account is then
// created on the server, but the client must not act on it.
TEST_F(LoginFlow, AccountCreatedAfterTheRegistrationScreenClosedDoesNotLogIn) {
  ASSERT_TRUE(d.Click(P(kLogin, "Btn_Register")));
  d.Settle();
  d.Server().QueueReply("addUser", server::QueuedReply::Slow(300));
  d.Type(P(kReg, "Input_UserName"), "latelord1");
  d.Type(P(kReg, "Input_Password"), "secret1");
  ASSERT_TRUE(d.Click(P(kReg, "Btn_Register")));
  ASSERT_TRUE(d.Click(P(kReg, "Btn_Back")));
  d.Settle();
  EXPECT_EQ(Functions(), (std::vector<std::string>{"addUser"}));
  // 10001 is the tip for an empty name. It would appear if the late reply started a login with the
  // pair that was cleared when the screen closed.
  EXPECT_NE(Ui().TipText(), Msg(10001));
  EXPECT_EQ(Top(), "LoginPanel");
}

// ---- loading screen ----

TEST_F(LoginFlow, LoadingScreenStartsAStageFightAndDesLoadingRemovesItOnce) {
  auto& loading = d.Rt().Get<game::LoadingCtrl>();
  // Nothing built yet: both calls do nothing.
  d.Host().methods.Call("LoadingCtrl.DesLoading");
  loading.DesLoading();

  // The battle screen is asked for first, then handed its kind.
  bool battleStub = false;
  // Remembers whether the battle screen is a stub, since a stub adds its own "Battle" entry to the
  // list and a real screen does not.
  for (const auto& s : stubs) battleStub |= s->Screen() == "Battle";
  // Takes the place of the battle panel's method, so the kind is written to the same list as the
  // screen openings and their order can be compared.
  d.Host().methods.Register("BattlePanel.SetBattleState", [&](const host::HostArgs& a) {
    opened.push_back("kind " + std::to_string(host::ArgInt(a, 0, d.Host().log)));
  });
  // Removes entries from the startup, so the list holds only what the loading screen causes.
  opened.clear();
  const size_t stackBefore = Ui().StackPanels().size();
  d.Host().Dispatch([&] { Ctrls().Open(game::CtrlName::Loading); });
  ASSERT_TRUE(d.Exists("LoadingPanel"));
  // Not on the stack.
  EXPECT_EQ(Ui().StackPanels().size(), stackBefore);
  EXPECT_EQ(Top(), "LoginPanel");
  // The fight starts after a delay: nothing at 0.05 seconds, and both steps done at 0.15 seconds
  // in total.
  d.Advance(0.05);
  EXPECT_TRUE(opened.empty());
  d.Advance(0.1);
  if (battleStub) EXPECT_EQ(opened, (std::vector<std::string>{"Battle", "kind 1"}));
  else EXPECT_EQ(opened, (std::vector<std::string>{"kind 1"}));

  d.Host().methods.Call("LoadingCtrl.DesLoading");
  d.Step();
  EXPECT_FALSE(d.Exists("LoadingPanel"));
  // A second call with the screen already gone must do nothing, just like the calls made before it
  // was built.
  loading.DesLoading();
  // A real battle screen stays over the form (its kind went to the recorder here).
  EXPECT_EQ(Top(), battleStub ? "LoginPanel" : "BattlePanel");
}

// The lesson panel must disappear during the dispatch that opens the form. The checks follow
// directly, with no step or settling in between.
TEST_F(LoginFlow, BackToTheFormClosesALessonLeftOnScreen) {
  d.Host().Dispatch([&] { d.Rt().Get<game::GuideCtrl>().Request(1); });
  ASSERT_TRUE(d.Exists("GuidePanel"));
  d.Host().Dispatch([&] { Ctrls().Open(game::CtrlName::Login); });
  EXPECT_FALSE(d.Exists("GuidePanel"));
  EXPECT_EQ(Top(), "LoginPanel");
}

}  // namespace
