// The request glue end to end with the local server: where each request
// goes, the guide marker and its counter, the session time-out and the
// stop-service boxes with their buttons, a failed transport, and values that
// must reach the server byte for byte.
#include <gtest/gtest.h>

#include "Common/StrDefin.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/ScreenProtocol.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

using game::GameAttributeName::SelectServer;
using game::GameAttributeName::UserID;

// Names under .invalid are reserved and never resolve, so these two addresses serve for string
// comparison only; the test that uses them runs offline.
constexpr const char* kAccountUrl = "http://account.invalid:8080/quarnel";
constexpr const char* kSectionUrl = "http://section.invalid:8080/quarnel";
// The box is looked up by its path from UIRoot, while the paths of its buttons and labels below
// start at the panel's own name.
constexpr const char* kBox = "UIRoot/WndMessageBoxPanel";
constexpr const char* kBoxOk = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok";
constexpr const char* kBoxCancel = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Btn_Cancel";
constexpr const char* kBoxTitle = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title";
constexpr const char* kBoxText = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Sp_InfoBg/Lbl_Des";

// A base screen for the boxes to sit on, built from the sample template.
using BaseCtrl = driver::StandInScreen<"Sample">;

// Stands in for the login screen: counts the opens.
struct StubLogin : game::ScreenController {
  // Awake does not call the base version, so an open builds nothing and only raises the counter.
  // The time-out test reads that counter to learn whether the login screen was opened.
  explicit StubLogin(game::Runtime& rt) : ScreenController(rt, "Login") {}
  void Awake() override { ++opened; }
  void OnCreate(host::ObjRef) override {}
  int opened = 0;
};

// Parses a semicolon-separated section record and stores it as the chosen server, which
// GetServerUrl consults on its next call. Counted from zero, field 3 is the chat server and field
// 4 the AppServer address.
void ChooseSection(game::Runtime& rt, const std::string& record) {
  rt.Data().SetGameAttribute(SelectServer, game::GameDataManager::GetSectionInfo(record));
}

TEST(GlueUrl, AccountFunctionsSectionServerAndTheDefault) {
  driver::DriverOptions o = driver::DriverOptions::Offline();
  o.settings = {{"accountServerUrl", kAccountUrl}, {"sectionServerUrl", kSectionUrl}};
  driver::Driver d(o);
  auto& net = d.Rt().Get<game::GameNetManager>();

  // Before any section is chosen only the two account functions differ.
  EXPECT_EQ(net.GetServerUrl("Login"), kAccountUrl);
  EXPECT_EQ(net.GetServerUrl("addUser"), kAccountUrl);
  // With no section chosen there is no AppServer to use, so the section address from the settings
  // is the fallback.
  EXPECT_EQ(net.GetServerUrl("EnterSection"), kSectionUrl);

  struct Case {
    const char* record;
    const char* enterSection;
    bool logged;
  };
  const Case cases[] = {
      {"3;S3;1;chat;https://s3.example:8443/quarnel;2016-03-01 00:00:00.0;1", "https://s3.example:8443/quarnel", false},
      {"3;S3;1;chat", kSectionUrl, false},                               // no AppServer field
      {"3;S3;1;chat;;2016-03-01 00:00:00.0;1", kSectionUrl, true},       // blank field: the date moved in
      {"3;S3;1;;http://s3.example:8080/quarnel;2016-03-01;1", kSectionUrl, true},  // blank ChatServer
      {"3;S3;1;chat;ftp://s3.example/quarnel;2016-03-01;1", kSectionUrl, true},
  };
  for (const Case& c : cases) {
    // The log is emptied for each row, otherwise a line from an earlier row would satisfy the
    // check of a later one.
    d.Host().log.Clear();
    ChooseSection(d.Rt(), c.record);
    EXPECT_EQ(net.GetServerUrl("EnterSection"), c.enterSection) << c.record;
    // The account functions keep their own address whatever the section record holds.
    EXPECT_EQ(net.GetServerUrl("Login"), kAccountUrl) << c.record;
    EXPECT_EQ(d.Logged("no usable AppServer"), c.logged) << c.record;
  }
}

TEST(GlueUrl, SectionAppServerCarriesTheRequestsOfThatSection) {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.settings = {{"sectionServerUrl", "http://127.0.0.1:1/quarnel"}};  // nobody listens there
  driver::Driver d(o);
  // Creating the manager registers the hook that the host's network layer asks for an address. The
  // request below is sent through that layer directly, so without this call it would have nowhere
  // to go.
  d.Rt().Get<game::GameNetManager>();
  ChooseSection(d.Rt(), "3;S3;1;chat;" + d.Server().Url() + ";2016-03-01 00:00:00.0;1");
  d.Host().net.Send("SetLP", "userID=1001", "GlueTest.OnReply");
  ASSERT_TRUE(d.Settle());
  // The fallback address has no listener, so a request counted here can only have used the
  // AppServer from the section record.
  ASSERT_EQ(d.Server().RequestCount(), 1u);
  EXPECT_EQ(d.Server().Requests()[0].function, "SetLP");
}

// Runs a driver with a local server, a signed-in user and a base screen. Requests go out through
// the host's network layer, and the raw text of each reply handed to GlueTest.OnReply is collected
// in replies.
class GlueTest : public ::testing::Test {
 protected:
  GlueTest() : d(driver::DriverOptions::WithServer()), net(d.Rt().Get<game::GameNetManager>()) {
    d.Host().methods.Register("GlueTest.OnReply", [this](const host::HostArgs& a) {
      replies.push_back(host::ArgText(a, 0));
    });
    d.Rt().Data().SetGameAttribute(UserID, game::Value("1001"));
    d.Rt().Get<game::CtrlManager>().Init();
    // After Init, so that it stands in for the real loading screen's entry.
    d.Host().methods.Register("LoadingCtrl.DesLoading", [this](const host::HostArgs&) { ++desLoading; });
    d.Host().Dispatch([&] { d.Rt().Get<BaseCtrl>().Awake(); });
  }
  // Sends one request and waits until it is finished. A failed ASSERT leaves only this helper, so
  // the calling test runs on after it.
  void SendAndSettle(const std::string& fn, const std::string& query = "userID=1001") {
    d.Host().net.Send(fn, query, "GlueTest.OnReply");
    ASSERT_TRUE(d.Settle());
  }
  // Copies the newest recorded request into last_, so the returned reference holds until the next
  // call of Last overwrites it. At least one request must have been recorded, since back() on an
  // empty list is undefined.
  const server::RecordedRequest& Last() {
    last_ = d.Server().Requests().back();
    return last_;
  }
  // Skips tips already destroyed and returns the first non-empty label among the children of a
  // live one. An empty result means that no tip with text is showing.
  std::string TipText() {
    auto& scene = d.Host().scene;
    for (host::ObjRef t : d.Rt().Get<game::SceneUIManager>().KeptTips()) {
      if (!scene.IsAlive(t)) continue;
      for (host::ObjRef o : scene.Children(t))
        if (auto* l = scene.Get<host::Label>(o); l && !l->text.empty()) return host::PlainText(l->text);
    }
    return {};
  }

  // Must stay declared before net: members are initialised in declaration order, and net is
  // fetched from this driver's runtime.
  driver::Driver d;
  game::GameNetManager& net;
  std::vector<std::string> replies;
  int desLoading = 0;
  server::RecordedRequest last_;
};

TEST_F(GlueTest, GuideMarkerGoesOutOnceAndOnlyMarkedRequestsAdvanceTheGroup) {
  auto& guide = d.Rt().Get<game::NoviceGuidance>();
  ASSERT_TRUE(guide.GetIsOpenGuide());
  ASSERT_TRUE(guide.GetIsNoviceGuidance());
  // Group 0 has no row: nothing is marked.
  SendAndSettle("SetLP");
  EXPECT_EQ(Last().Param("guide"), "");
  EXPECT_EQ(guide.GetSendGuide(), 0);

  // The marker carries the number of the group that follows, and the counter moves to it. From
  // group 100, "oneFight" does not match and changes nothing; "SetLP" then goes out with guide 200
  // and leaves the counter at 200, where "oneFight" goes out with 300.
  guide.NextSendGuide();  // group 100 waits for "SetLP"
  SendAndSettle("oneFight");
  EXPECT_EQ(Last().Param("guide"), "");
  EXPECT_EQ(guide.GetSendGuide(), 100);
  SendAndSettle("SetLP");
  EXPECT_EQ(Last().Param("guide"), "200");
  EXPECT_EQ(Last().Param("userID"), "1001");
  EXPECT_EQ(guide.GetSendGuide(), 200);
  SendAndSettle("SetLP");  // the lesson is done: the same request again carries nothing
  EXPECT_EQ(Last().Param("guide"), "");
  EXPECT_EQ(guide.GetSendGuide(), 200);
  SendAndSettle("oneFight");  // group 200 waits for "oneFight"
  EXPECT_EQ(Last().Param("guide"), "300");
  EXPECT_EQ(guide.GetSendGuide(), 300);

  // Outside novice mode nothing is marked and the group stays.
  guide.SetIsNoviceGuidance(false);
  SendAndSettle("ChangeTimer");
  EXPECT_EQ(Last().Param("guide"), "");
  EXPECT_EQ(guide.GetSendGuide(), 300);
  // Asking for the marker directly gives the same empty answer as sending the request.
  EXPECT_EQ(net.GetGuide("ChangeTimer"), "");
}

TEST_F(GlueTest, SessionTimeoutBoxForEveryFormOf802) {
  StubLogin login(d.Rt());
  d.Rt().Get<game::CtrlManager>().AddCtrl("Login", login);
  auto& ui = d.Rt().Get<game::SceneUIManager>();
  // The code is recognised with a leading zero as well, so both spellings must lead to the same
  // box.
  for (const char* code : {"802", "0802"}) {
    SCOPED_TRACE(code);
    // Each pass needs a new bar, because pressing OK destroys the one before it.
    host::ObjRef bar = d.Host().scene.Create("PublicPanel", d.Find("UIRoot"));
    ui.SetPublicPanel(bar);
    d.Server().QueueReply("ChangeTimer", server::QueuedReply::Code(code));
    // Cleared so that the count below covers this pass alone.
    replies.clear();
    SendAndSettle("ChangeTimer");
    ASSERT_TRUE(d.Exists(kBox));
    EXPECT_EQ(d.Label(kBoxTitle), game::StrDefin::STR_SESSION_TIMEOUT_TITLE);
    EXPECT_EQ(d.Label(kBoxText), game::StrDefin::STR_SESSION_TIMEOUT_DESC);
    ASSERT_EQ(replies.size(), 1u);  // the request's own callback still runs
    EXPECT_NE(replies[0].find(code), std::string::npos);
    // The box by itself leaves the bar alone; it is removed only once OK is pressed.
    EXPECT_TRUE(d.Host().scene.IsAlive(bar));
    ASSERT_TRUE(d.Click(kBoxOk));
    d.Settle();
    EXPECT_FALSE(d.Exists(kBox));
    EXPECT_TRUE(ui.GetPublicPanel().IsNull());
    EXPECT_FALSE(d.Host().scene.IsAlive(bar));
  }
  // One for each of the two passes: OK removes the loading screen and opens the login screen, and
  // does not quit.
  EXPECT_EQ(desLoading, 2);
  EXPECT_EQ(login.opened, 2);
  EXPECT_FALSE(d.Host().app.QuitRequested());

  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Code("802"));
  SendAndSettle("ChangeTimer");
  // Cancel quits instead, so both counters must still stand at 2 afterwards.
  ASSERT_TRUE(d.Click(kBoxCancel));
  d.Settle();
  EXPECT_TRUE(d.Host().app.QuitRequested());
  EXPECT_EQ(desLoading, 2);
  EXPECT_EQ(login.opened, 2);
  // The manager refers to this local object and outlives the test body, so the entry is taken out
  // before login is destroyed.
  d.Rt().Get<game::CtrlManager>().RemoveCtrl("Login");
}

TEST_F(GlueTest, OtherResultsAndBrokenRepliesShowNoBox) {
  // "8020" begins with 802 and must not be taken for it. The other replies cover a different code,
  // JSON that cannot be parsed and a message with empty data.
  for (auto reply : {server::QueuedReply::Code("803"), server::QueuedReply::Code("8020"),
                     server::QueuedReply::BrokenJson(), server::QueuedReply::Raw("7|")}) {
    d.Server().QueueReply("ChangeTimer", reply);
    SendAndSettle("ChangeTimer");
    EXPECT_FALSE(d.Exists(kBox));
  }
  // None of the four is swallowed: the request's callback receives even the broken ones.
  EXPECT_EQ(replies.size(), 4u);
}

TEST_F(GlueTest, StopServiceBoxQuitsOnOkAndTheCallbackIgnoresTheReply) {
  // A callback following the reply pattern: only its own message id counts.
  int handled = 0;
  d.Host().methods.Register("GlueTest.OnChangeTimer", [&](const host::HostArgs& a) {
    if (game::GameNetManager::GetNetMsg(host::ArgText(a, 0)) == "3") ++handled;
    replies.push_back(host::ArgText(a, 0));
  });
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::StopService("服务器维护中"));
  d.Host().net.Send("ChangeTimer", "userID=1001", "GlueTest.OnChangeTimer");
  ASSERT_TRUE(d.Settle());
  ASSERT_EQ(replies.size(), 1u);
  // The stop-service reply arrives under message id 70 instead of the 3 this callback waits for,
  // so the callback runs but handled stays 0.
  EXPECT_EQ(game::GameNetManager::GetNetMsg(replies[0]), "70");
  EXPECT_EQ(handled, 0);
  ASSERT_TRUE(d.Exists(kBox));
  EXPECT_EQ(d.Label(kBoxTitle), game::StrDefin::STR_VERSION_CHANGE_TITLE);
  EXPECT_EQ(d.Label(kBoxText), "服务器维护中");

  ASSERT_TRUE(d.Click(kBoxCancel));  // cancel only closes the box
  d.Settle();
  EXPECT_FALSE(d.Exists(kBox));
  EXPECT_FALSE(d.Host().app.QuitRequested());

  d.Server().QueueReply("ChangeTimer", server::QueuedReply::StopService("服务器维护中"));
  SendAndSettle("ChangeTimer");
  ASSERT_TRUE(d.Click(kBoxOk));
  d.Settle();
  EXPECT_TRUE(d.Host().app.QuitRequested());

  // An empty notice shows nothing.
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::StopService(""));
  // The quit flag is already set from the step above, so only the absence of the box says anything
  // here.
  SendAndSettle("ChangeTimer");
  EXPECT_FALSE(d.Exists(kBox));
}

TEST_F(GlueTest, FailedTransportShowsTheBusyTipAndNoCallback) {
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Dropped());
  SendAndSettle("ChangeTimer");
  // A dropped connection yields no reply text, so the callback is not run at all and the player
  // sees a tip rather than a box.
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(TipText(), game::StrDefin::STR_SYSTEM_TTRY_AGAIN_LATER);
  EXPECT_FALSE(d.Exists(kBox));
}

TEST_F(GlueTest, ValuesReachTheServerUnchanged) {
  const std::vector<std::pair<std::string, std::string>> values = {
      {"amp", "a&b"}, {"eq", "k=v"}, {"pct", "100%"}, {"plus", "1+1"}, {"semi", "1;2;3"},
      {"cn", "魔王大人"}, {"space", " x y "}, {"empty", ""},
  };
  game::QueryBuilder q;
  q.Add("userID", int64_t{1001});
  for (const auto& [k, v] : values) q.Add(k, v);
  net.Send("SetLP", q, "GlueTest.OnReply");
  ASSERT_TRUE(d.Settle());
  const auto& r = Last();
  ASSERT_TRUE(r.wellFormed);
  // The extra one is userID. An unescaped "a&b" would split at the "&" and raise this count.
  EXPECT_EQ(r.params.size(), values.size() + 1);
  EXPECT_EQ(r.Param("userID"), "1001");
  for (const auto& [k, v] : values) EXPECT_EQ(r.Param(k), v) << k;
  // The raw body is searched because decoded values cannot show whether ";" was escaped. The next
  // check shows that an empty value still sends its key.
  EXPECT_NE(r.rawBody.find("semi=1%3B2%3B3"), std::string::npos);
  EXPECT_NE(r.rawBody.find("&empty="), std::string::npos);
  EXPECT_EQ(replies.size(), 1u);
}

TEST(GlueNet, ReplySplitAndVersion) {
  struct Case {
    const char* reply;
    const char* id;
    std::optional<std::string> data;
  };
  // The split is made at the first "|" only, so one inside the JSON stays in the data. "7" has no
  // data at all, while "7|" has data that is empty, and callers can tell the two apart.
  const Case cases[] = {
      {"7|{\"result\":\"200\"}", "7", "{\"result\":\"200\"}"},
      {"7", "7", std::nullopt},
      {"7|", "7", ""},
      {"7|{\"a\":\"x|y\"}", "7", "{\"a\":\"x|y\"}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::GameNetManager::GetNetMsg(c.reply), c.id) << c.reply;
    auto data = game::GameNetManager::GetNetData(c.reply);
    EXPECT_EQ(data ? std::optional<std::string>(std::string(*data)) : std::nullopt, c.data) << c.reply;
  }
  EXPECT_EQ(game::GameNetManager::GetVersion(), "2100");
}

TEST(GlueNet, HooksAreSetAndClearedWithTheManager) {
  driver::Driver d(driver::DriverOptions::Offline());
  {
    // This second runtime lives in its own block so that it, and the manager it owns, is destroyed
    // before the hooks are checked again.
    game::Runtime rt(d.Host());
    rt.Get<game::GameNetManager>();
    EXPECT_TRUE(d.Host().methods.Has("GameNetManager.GetServerUrl"));
    EXPECT_TRUE(d.Host().methods.Has("GameNetManager.OnInit"));
  }
  EXPECT_FALSE(d.Host().methods.Has("GameNetManager.GetServerUrl"));
  // With the hooks gone a request has nowhere to go and fails quietly.
  d.Host().net.Send("SetLP", "userID=1", "Nobody.Reply");
  d.Settle();
  // A request that finds no address must not stay counted as in flight.
  EXPECT_EQ(d.Host().net.InFlight(), 0u);
}

}  // namespace
