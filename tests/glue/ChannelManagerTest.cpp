// The channel SDK and analytics side: the analytics start after a login, the
// payment call with its extra text and order id, and the store's analytics
// reports and role report reaching the host's recorder and sandbox SDK.
#include <gtest/gtest.h>

#include <memory>

#include "Logic/ChannelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"

namespace {

namespace A = game::GameAttributeName;

// Reduces the recorded events to their operation names, in order, so a test can compare a whole
// sequence at once and check arguments separately.
std::vector<std::string> Ops(const host::AnalyticsClient& a) {
  std::vector<std::string> out;
  for (const auto& e : a.Events()) out.push_back(e.op);
  return out;
}

// Holds an offline driver and its channel manager. Tests call the manager, then read what reached
// the host's analytics recorder and channel SDK; Enter supplies the user and server that payments
// and reports draw on.
class ChannelTest : public ::testing::Test {
 protected:
  // ch refers to an object inside d, so d must be declared first: members are initialised in
  // declaration order, whatever the order written here.
  explicit ChannelTest(driver::DriverOptions o = driver::DriverOptions::Offline())
      : d(std::move(o)), ch(d.Rt().Get<game::ChannelManager>()) {}
  void Enter(const std::string& uid) {
    // An empty uid leaves the user unset but still selects the server, which is how the payment
    // without a user is set up.
    if (!uid.empty()) d.Rt().Data().SetGameAttribute(A::UserID, game::Value(uid));
    // The leading 3 is the section id; it returns below as "3" in the analytics, "s3" in the
    // payment text and the end of "1001_3" in the role report.
    d.Rt().Data().SetGameAttribute(A::SelectServer,
                                   game::GameDataManager::GetSectionInfo("3;三区;1;chat;http://h/q;2016-03-01;1"));
  }
  const host::ChannelSdk::Call* LastCall(const std::string& op) {
    const auto& calls = d.Host().channel.Calls();
    // Searches from the newest call back. The result points into the recorded list, so read it
    // before making another call; it is null if the operation was not called.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->op == op) return &*it;
    return nullptr;
  }
  driver::Driver d;
  game::ChannelManager& ch;
};

TEST_F(ChannelTest, AnalyticsStartsWithTheConfiguredIdAndTheClientVersion) {
  d.Rt().Data().SetGameAttribute(A::UserName, game::Value("alice"));
  ch.StartAnalytics();
  // Bound by reference, so the event that SetGameSever adds further down is visible through ev as
  // well.
  const auto& ev = d.Host().analytics.Events();
  ASSERT_EQ(Ops(d.Host().analytics), (std::vector<std::string>{"SetinitWithAppIdAndChannelId", "setVersion",
                                                                 "SetReportMode", "SetLogin", "SetAccountInfo"}));
  EXPECT_EQ(ev[0].args, (std::vector<std::string>{d.Host().config.analyticsAppId, "CHANNEL_1"}));
  EXPECT_FALSE(d.Host().config.analyticsAppId.empty());
  EXPECT_EQ(ev[1].args, std::vector<std::string>{"2100"});
  // The report mode travels as text, like the other recorded arguments.
  EXPECT_EQ(ev[2].args, std::vector<std::string>{"2"});
  EXPECT_EQ(ev[3].args, std::vector<std::string>{"alice"});

  Enter("1001");
  ch.SetGameSever();
  EXPECT_EQ(ev.back().op, "SetGameSever");
  EXPECT_EQ(ev.back().args, std::vector<std::string>{"3"});
}

TEST(ChannelNoAppId, NothingIsReportedWithoutAnApplicationId) {
  driver::DriverOptions o = driver::DriverOptions::Offline();
  // Overrides the configured id with an empty one. The setting has to be there when the driver is
  // built, so this test makes its own driver instead of using the fixture.
  o.settings = {{"analyticsAppId", ""}};
  driver::Driver d(o);
  d.Rt().Get<game::ChannelManager>().StartAnalytics();
  EXPECT_TRUE(d.Host().analytics.Events().empty());
  EXPECT_TRUE(d.Logged("no analytics application id"));
}

TEST_F(ChannelTest, PaymentHandsTheExactOrderToTheCallbackAndTheSdk) {
  Enter("1001");
  // This is 2^53 + 1; passing through a double would turn it into 9007199254740992, and the order
  // id would no longer match.
  const std::string key = "9007199254740993";  // beyond a double's exact range
  EXPECT_EQ(ch.Pay(key, "http://pay/x", "30", game::Value("1")), game::ChannelManager::PayResult::Paid);
  EXPECT_EQ(d.Host().channelCallback.GetOrderIDText(), key);
  const auto* pay = LastCall("pay");
  ASSERT_TRUE(pay);
  // The last argument joins section, user and order key as "s3,1001,<key>"; the fourth is the name
  // of product 1, whereas product 2 below is named as diamonds.
  EXPECT_EQ(pay->args, (std::vector<std::string>{key, "http://pay/x", "30", "冒险月卡", "s3,1001," + key}));

  // The product id is given as a number here and as text above; both forms must find their
  // product.
  EXPECT_EQ(ch.Pay("77", "u", "6", game::Value(int64_t{2})), game::ChannelManager::PayResult::Paid);
  EXPECT_EQ(LastCall("pay")->args[3], "钻石");

  // A key that is no number would leave a payment without an order to fulfil.
  const size_t calls = d.Host().channel.Calls().size();
  EXPECT_EQ(ch.Pay("12ab", "u", "6", game::Value("2")), game::ChannelManager::PayResult::BadOrder);
  EXPECT_EQ(d.Host().channel.Calls().size(), calls);
}

TEST_F(ChannelTest, OverlongExtraTextOrNoUserShowsTheTextInsteadOfPaying) {
  // No user has been set yet, so this payment must end in a tip before the SDK is reached.
  Enter("");
  EXPECT_EQ(ch.Pay("77", "u", "6", game::Value("2")), game::ChannelManager::PayResult::TipShown);
  Enter("1001");
  // Only digits, so the refusal comes from length and not from a malformed key: with "s3,1001," in
  // front the extra text has 258 characters.
  const std::string longKey(250, '7');
  EXPECT_EQ(ch.Pay(longKey, "u", "6", game::Value("2")), game::ChannelManager::PayResult::TipShown);
  // Null covers both attempts, since neither may have reached the SDK.
  EXPECT_EQ(LastCall("pay"), nullptr);
  EXPECT_EQ(d.Rt().Get<game::SceneUIManager>().KeptTips().size(), 1u);
}

TEST_F(ChannelTest, StoreReportsReachTheRecorderAndTheChannel) {
  Enter("1001");
  auto& data = d.Rt().Data();
  // The fourth field, 50, is the diamond balance that the reported total starts from.
  data.SetGameAttribute(A::UserGameData, game::GameDataManager::GetGameData(
                                             "魔王;1;1000;50;0;10;5;0;100;0;0;60;8;5;200;100;0;3;40;0"));
  // Adds 20 to the balance rather than setting it, giving 50 + 20 = 70. It must come before
  // SendAnalytics, which reports the gain of 20 together with the new total.
  data.SetGameItem(300, 20);
  data.SendAnalytics(300, 20, "测试");
  auto ops = Ops(d.Host().analytics);
  // Stops the test here if there are too few events, because size() - 2 is unsigned and would wrap
  // round to a huge index.
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[ops.size() - 2], "GainCoin");
  EXPECT_EQ(ops.back(), "SetCoinNum");
  EXPECT_EQ(d.Host().analytics.Events()[ops.size() - 2].args,
            (std::vector<std::string>{"测试", "钻石", "20", "70"}));

  // The role report is made after the game data, the roster and the selected server have been set,
  // so it has a player to describe.
  auto roster = std::make_shared<game::MonsterList>();
  roster->push_back(game::GameDataManager::GetUserMonster("1;12001;5;1;0;0;0;1;0;1;1;1;1"));
  data.SetGameAttribute(A::LstUserAllMonster, roster);
  data.outInGame(0);
  const auto* report = LastCall("outInGame");
  ASSERT_TRUE(report);
  ASSERT_EQ(report->args.size(), 1u);
  // The report is a single JSON text, so the test looks for the parts that matter and does not fix
  // the order of its fields.
  EXPECT_NE(report->args[0].find("\"roleName\":\"魔王\""), std::string::npos) << report->args[0];
  EXPECT_NE(report->args[0].find("1001_3"), std::string::npos);
}

TEST_F(ChannelTest, RechargeReportInOrder) {
  ch.ReportRecharge("9007199254740993", "3", 30, 300, 1300);
  // The old tag is removed before the new one is set, and the payment comes ahead of the coins it
  // brings.
  EXPECT_EQ(Ops(d.Host().analytics),
            (std::vector<std::string>{"PaymentSuccess", "GainCoin", "SetCoinNum", "RemoveTag", "SetTag"}));
  const auto& ev = d.Host().analytics.Events();
  // The order id stays text from end to end, so its last digit survives; the final argument joins
  // the partner and channel ids with an underscore.
  EXPECT_EQ(ev[0].args, (std::vector<std::string>{"9007199254740993", "3", "30", "CNY",
                                                  d.Host().config.partnerId + "_" + d.Host().config.channelId}));
  // The reason given for the gain is built from the word for recharge and the product id, 3.
  EXPECT_EQ(ev[1].args[0], "充值:3");
  EXPECT_EQ(ev[4].args, (std::vector<std::string>{"付费玩家", "是"}));
}

}  // namespace
