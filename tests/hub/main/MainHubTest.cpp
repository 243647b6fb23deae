// The hub through the driver with the local server: the progress chain, the
// red points it lights, the feature locks and the pending-order replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/MainCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/ScreenProtocol.h"
#include "View/MainPanel.h"
#include "server/HubHandlers.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace {

constexpr const char* kGrid = "MainPanel/Anchor_Center/Panel/Grid_MainFunction/";

// Stands in for a screen this build does not have yet: counts its openings.
class Probe : public game::ScreenController {
 public:
  Probe(game::Runtime& rt, std::string screen) : ScreenController(rt, std::move(screen)) {}
  void Awake() override { ++opened; }
  void OnCreate(host::ObjRef) override {}
  int opened = 0;
};

class MainHubTest : public ::testing::Test {
 protected:
  MainHubTest() {
    d.Host().game.Time().SyncServerTime(*host::DateTimeValue::FromParts(2017, 3, 1, 10));
    d.Server().WithState([&](server::ServerState& s) { s.AddAccount("hubplayer", "secret12", &uid_); });
    hub_ = d.Server().WithState([](server::ServerState& s) { return &s.Hub(); });  // the progress the test seeds
    Ctrls().Init();
    d.SignInAs(uid_);
    Load("115");
  }

  void Load(const std::string& frontier, const std::string& orders = "", const std::string& packs = "") {
    game::PlayerStateLoad load = driver::IdleAtStart();
    load.game = "魔王;1;500;100;1000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = "1";
    load.role = {"1;10001;5;1;0;0;0;1;0;0;0;0;0"};
    load.chapter = {{"1", frontier + ";0"}};
    load.orderID = orders;
    load.chgConfID = packs;
    d.Rt().Data().LoadPlayerState(load);
  }

  server::HubProgress& Progress() { return hub_->Of(uid_); }
  void Seed(const std::function<void(server::HubProgress&)>& f) {
    d.Server().WithState([&](server::ServerState&) { f(Progress()); });
  }

  void OpenHub() {
    d.Server().ClearRequests();
    d.Host().Dispatch([&] { Ctrls().Open("Main"); });
    ASSERT_TRUE(d.Settle());
  }
  std::vector<std::string> HubRequests() {
    std::vector<std::string> out;
    for (const auto& r : d.Server().Requests())
      if (r.function == "ActivityIn" || r.function == "Mail" || r.function == "AchieveIn") out.push_back(r.function);
    return out;
  }
  std::string Point(const std::string& button) { return d.Sprite(std::string(kGrid) + button + "/RedPoint"); }
  Probe& AddProbe(const std::string& screen) {
    probes_.push_back(std::make_unique<Probe>(d.Rt(), screen));
    Ctrls().AddCtrl(screen, *probes_.back());
    return *probes_.back();
  }
  game::CtrlManager& Ctrls() { return d.Rt().Get<game::CtrlManager>(); }
  game::MainPanel& View() { return d.Rt().Get<game::MainPanel>(); }

  driver::Driver d{driver::DriverOptions::WithServer()};
  int64_t uid_ = 0;
  server::HubStates* hub_ = nullptr;
  std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(MainHubTest, BuildSendsTheChainInOrderAndLightsThePoints) {
  // Each request waits for the previous reply: hold the first one back.
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Slow(400));
  d.Server().ClearRequests();
  d.Host().Dispatch([&] { Ctrls().Open("Main"); });
  ASSERT_TRUE(d.RunUntil([&] { return HubRequests().size() == 1; }));
  d.Step(3);
  EXPECT_EQ(HubRequests(), std::vector<std::string>{"ActivityIn"});
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(HubRequests(), (std::vector<std::string>{"ActivityIn", "Mail", "AchieveIn"}));
  EXPECT_EQ(d.Stack().front(), "MainPanel");

  const auto reqs = d.Server().Requests();
  for (const auto& r : reqs) {
    if (r.function == "Mail") {
      EXPECT_EQ(r.rawBody, "userID=" + std::to_string(uid_) + "&mailID=0&a=1");
    } else if (r.function == "ActivityIn" || r.function == "AchieveIn") {
      EXPECT_EQ(r.rawBody, "userID=" + std::to_string(uid_));
    }
  }
  // A new player: never signed in, one welcome mail, one login day (activity
  // type 4, first row at 1), no achievement reached.
  EXPECT_EQ(Point("Btn_SignIn"), "Common_Point_3");
  EXPECT_EQ(Point("Btn_WndGiftBox"), "Common_Point_3");
  EXPECT_EQ(Point("Btn_Active"), "Common_Point_3");
  EXPECT_EQ(Point("Btn_Achievement"), "");
  EXPECT_EQ(View().card(), "");
  ASSERT_EQ(View().State().mails.size(), 1u);
  EXPECT_EQ(View().State().mails[0], "1^欢迎来到魔界^0^300^100");
}

TEST_F(MainHubTest, PointsFollowTheServersProgress) {
  Seed([](server::HubProgress& p) {
    p.sign = "20170301093000";  // this morning; now is 10:00
    p.mails.clear();
    p.act = "0;0;0;0;0;0;0;0";
    p.card = "20170215,20170316,20170228";
    p.p1 = "0;0;0;1500;0;0;0;0;0;0;0;0;0;0;0;0;0";
  });
  OpenHub();
  EXPECT_EQ(Point("Btn_SignIn"), "");
  EXPECT_EQ(Point("Btn_WndGiftBox"), "");
  EXPECT_EQ(Point("Btn_Active"), "");
  EXPECT_EQ(Point("Btn_Achievement"), "Common_Point_3");
  EXPECT_EQ(View().card(), "20170215,20170316,20170228");

  // Afternoon: the next sign-in slot, and a claim elsewhere re-runs the chain.
  d.Host().game.Time().SyncServerTime(*host::DateTimeValue::FromParts(2017, 3, 1, 12, 0));
  Seed([](server::HubProgress& p) { p.mails = {{"7", "7^补偿^0^200^1000"}, {"8", "8^补偿^0^300^10"}}; });
  d.Server().ClearRequests();
  d.Host().Dispatch([&] { View().SendActivityInfo(); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(HubRequests(), (std::vector<std::string>{"ActivityIn", "Mail", "AchieveIn"}));
  EXPECT_EQ(Point("Btn_SignIn"), "Common_Point_3");
  EXPECT_EQ(Point("Btn_WndGiftBox"), "Common_Point_3");
  EXPECT_EQ(View().State().mails.size(), 2u);
}

TEST_F(MainHubTest, FailedRepliesShowTheirTipAndTheChainGoesOn) {
  Seed([](server::HubProgress& p) { p.card = "20170215,20170316,0"; });
  OpenHub();
  ASSERT_EQ(View().card(), "20170215,20170316,0");

  d.Server().QueueReply("ActivityIn", server::QueuedReply::Code("851"));
  d.Server().QueueReply("Mail", server::QueuedReply::BrokenJson());
  d.Server().QueueReply("AchieveIn", server::QueuedReply::Code("851"));
  OpenHub();
  EXPECT_EQ(HubRequests(), (std::vector<std::string>{"ActivityIn", "Mail", "AchieveIn"}));
  EXPECT_FALSE(d.Tip().empty());
  // The month-card dates and the sign-in time of the last success survive a rebuild.
  EXPECT_EQ(View().card(), "20170215,20170316,0");
  EXPECT_EQ(View().State().signParts.year, "2000");
  EXPECT_EQ(Point("Btn_SignIn"), "Common_Point_3");
  // The mail list is emptied before the broken reply: its point is cleared;
  // no activity record this build: nothing reached.
  EXPECT_EQ(Point("Btn_WndGiftBox"), "");
  EXPECT_EQ(Point("Btn_Active"), "");
  EXPECT_EQ(View().State().activity.act, "");
}

TEST_F(MainHubTest, AFailedAchievementRecordLightsNothing) {
  // The leader's relic at 10 reaches its tier, which the server has on record as claimed.
  (*d.Rt().Data().GetLeaderInfo())[game::UserMonster::StrongLevel] = game::Value(10);
  Seed([](server::HubProgress& p) { p.reward = "34"; });
  d.Server().QueueReply("AchieveIn", server::QueuedReply::Code("851"));
  OpenHub();
  EXPECT_EQ(Point("Btn_Achievement"), "");
  // Unclaimed, with a record: lit.
  Seed([](server::HubProgress& p) { p.reward = ""; });
  OpenHub();
  EXPECT_EQ(Point("Btn_Achievement"), "Common_Point_3");
}

TEST_F(MainHubTest, UnknownUserIsRefusedByTheServer) {
  d.Rt().Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value("999999"));
  OpenHub();
  EXPECT_EQ(HubRequests(), (std::vector<std::string>{"ActivityIn", "Mail", "AchieveIn"}));
  EXPECT_EQ(Point("Btn_SignIn"), "");  // no sign-in time known yet
  EXPECT_EQ(Point("Btn_WndGiftBox"), "");
}

TEST_F(MainHubTest, FeatureLocksAtTheirStages) {
  Probe& signIn = AddProbe("WndSignIn");
  Probe& shop = AddProbe("Shop");
  Probe& black = AddProbe("BlackShop");
  struct Case {
    const char* frontier;
    const char* button;
    Probe* probe;
    const char* tip;  // "" when the screen opens
  };
  const Case cases[] = {
      {"214", "Btn_SignIn", &signIn, "此功能在攻克 2-5 关开放"},
      {"215", "Btn_SignIn", &signIn, ""},
      {"314", "Btn_Shop", &shop, "此功能在攻克 3-5 关开放"},
      {"415", "Btn_Shop", &shop, ""},
      {"415", "Btn_BlackShop", &black, ""},
      {"414", "Btn_BlackShop", &black, "此功能在攻克 4-5 关开放"},
      {"1011", "Btn_BlackShop", &black, ""},
  };
  OpenHub();
  for (const Case& c : cases) {
    Load(c.frontier);
    d.Advance(2);  // let the previous tip expire
    const int before = c.probe->opened;
    ASSERT_TRUE(d.Click(std::string(kGrid) + c.button)) << c.button;
    EXPECT_EQ(d.Tip(), c.tip) << c.frontier << " " << c.button;
    EXPECT_EQ(c.probe->opened - before, *c.tip ? 0 : 1) << c.frontier << " " << c.button;
  }
}

TEST_F(MainHubTest, UnlockedButtonsOpenTheirScreens) {
  OpenHub();
  const std::pair<const char*, const char*> buttons[] = {
      {"Btn_Active", "Active"},           {"Btn_WndGiftBox", "WndGiftBox"},   {"Btn_Achievement", "Achievement"},
      {"Btn_MonthCard", "WndMonthCard"},  {"Btn_Charge", "WndFirstCharge"},
  };
  for (auto [button, screen] : buttons) {
    Probe& p = AddProbe(screen);
    ASSERT_TRUE(d.Click(std::string(kGrid) + button));
    EXPECT_EQ(p.opened, 1) << button;
  }
  ASSERT_TRUE(d.Click(std::string(kGrid) + "Btn_Notice"));
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "MainPanel[NoticePanel]");
}

class PendingOrders : public MainHubTest {
 protected:
  PendingOrders() {
    auto& m = d.Host().methods;
    m.Register(std::string(game::MainCtrl::kSetBuyType),
               [this](const host::HostArgs& a) { buyType = host::ArgText(a, 0); });
    m.Register(std::string(game::MainCtrl::kSendGetRefund),
               [this](const host::HostArgs&) { sent.push_back(d.Host().channelCallback.GetOrderIDText() + "/" + buyType); });
  }
  std::string Attr(std::string_view key) { return d.Rt().Data().GetValue(key).text(); }
  void Replay() { d.Rt().Get<game::MainCtrl>().ProcessingOrder(); }

  std::string buyType;
  std::vector<std::string> sent;
};

TEST_F(PendingOrders, OneOrderPerCallInOrder) {
  Load("115", "17;18", "1;3");
  Replay();
  EXPECT_EQ(sent, std::vector<std::string>{"17/1"});
  EXPECT_EQ(Attr(game::GameAttributeName::orderID), "18");
  EXPECT_EQ(Attr(game::GameAttributeName::chgConfID), "3");
  Replay();  // what the store's confirmation does after a success
  EXPECT_EQ(sent, (std::vector<std::string>{"17/1", "18/3"}));
  EXPECT_EQ(Attr(game::GameAttributeName::orderID), "");
  EXPECT_EQ(Attr(game::GameAttributeName::chgConfID), "");
  Replay();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PendingOrders, LongOrderIdsKeepEveryDigit) {
  Load("115", "98765432109876543210", "2");
  Replay();
  EXPECT_EQ(sent, std::vector<std::string>{"98765432109876543210/2"});
}

TEST_F(PendingOrders, NothingPendingChangesNothing) {
  for (const char* blank : {"", "   "}) {
    Load("115", blank, "1");
    Replay();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Attr(game::GameAttributeName::orderID), blank);
    EXPECT_EQ(Attr(game::GameAttributeName::chgConfID), "1");
  }
}

TEST_F(PendingOrders, WithoutTheStoreTheOrderStaysPending) {
  d.Host().methods.Unregister(std::string(game::MainCtrl::kSendGetRefund));
  Load("115", "17;;18", "1;3");
  Replay();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Attr(game::GameAttributeName::orderID), "17;18");
  EXPECT_EQ(Attr(game::GameAttributeName::chgConfID), "1;3");
  EXPECT_TRUE(d.Logged("stays pending"));
}

TEST_F(PendingOrders, TheBarReplaysWhenTheHubFirstShowsIt) {
  Load("115", "21", "4");
  OpenHub();
  EXPECT_EQ(sent, std::vector<std::string>{"21/4"});
  EXPECT_EQ(Attr(game::GameAttributeName::orderID), "");
}

}  // namespace

namespace {

// A finger on the hub reaches only what is on top: the notice window's mask
// and the guide overlay take the taps meant for the buttons beneath them.
TEST_F(MainHubTest, WindowsAndTheGuideCoverTheHubsButtons) {
  OpenHub();
  const std::string notice = std::string(kGrid) + "Btn_Notice";
  ASSERT_TRUE(d.Click(notice));
  d.Settle();
  ASSERT_EQ(d.Stack().back(), "MainPanel[NoticePanel]");
  // The window's mask lies over the button: no second and third window.
  EXPECT_FALSE(d.Click(notice));
  EXPECT_FALSE(d.Click(notice));
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "MainPanel[NoticePanel]");
  ASSERT_TRUE(d.Click("NoticePanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok"));
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "MainPanel");

  // The guide's dialog step: its "next" button covers the whole screen.
  d.Host().Dispatch([&] { Ctrls().Open("Guide"); });
  d.Settle();
  ASSERT_TRUE(d.Active("GuidePanel/Anchor_Center/Panel/Pnl_DialogBox"));
  const std::string setting = std::string(kGrid) + "Btn_Setting";
  EXPECT_FALSE(d.Click(setting));
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "MainPanel");
  // What took the tap is the overlay's (its dark background, or "next").
  host::ObjRef top = d.Host().input.TopAt(d.Find(setting));
  while (!d.Host().scene.Parent(top).IsNull() && d.Host().scene.GetName(top) != "GuidePanel")
    top = d.Host().scene.Parent(top);
  EXPECT_EQ(top, d.Find("GuidePanel"));
}

}  // namespace
