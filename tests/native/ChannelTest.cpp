/*
 * Exercises the native services the game logic calls: login and payment, analytics and the game
 * manager. In the channel tests a request to ChannelSdk waits in the Scheduler until Step runs;
 * its result then goes through ChannelCallback to logic methods looked up by name, which the
 * fixture replaces with recorders. The order of the recorded calls is what most of those checks
 * rest on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/Clock.h"
#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/loop/RandomSource.h"
#include "host/loop/Scheduler.h"
#include "host/native/AnalyticsClient.h"
#include "host/native/BuildConfig.h"
#include "host/native/ChannelCallback.h"
#include "host/native/ChannelSdk.h"
#include "host/native/KoGameManager.h"
#include "host/native/LocalStore.h"
#include "host/native/ShieldWords.h"

using namespace host;

namespace {
// A logic stand-in that records the entry points the payment side calls.
class ChannelFixture : public ::testing::Test {
 protected:
  // The 1.0 is the wait in seconds before a claim is sent again. Members are built in the order
  // they are declared, so callback_ exists before sdk_ is handed it.
  ChannelFixture() : callback_(sched_, methods_, log_, 1.0), sdk_(sched_, methods_, callback_, config_, log_) {
    for (const char* name : {"LoginCtrl.ALogin", "BuyDiamondsCtrl.AddLocalOrder",
                             "BuyDiamondsCtrl.RemoveLocalOrder", "BuyDiamondsCtrl.SendGetRefund"})
      methods_.Register(name, [this, name](const HostArgs& a) {
        std::string line = name;
        // Arguments are joined with spaces after the name, so a call without arguments is recorded
        // as the bare name.
        for (size_t i = 0; i < a.size(); ++i) line += " " + ArgText(a, i);
        calls_.push_back(line);
      });
  }
  Log log_;
  Scheduler sched_;
  MethodRegistry methods_;
  BuildConfig config_;
  ChannelCallback callback_;
  ChannelSdk sdk_;
  std::vector<std::string> calls_;
};
}  // namespace

TEST_F(ChannelFixture, LoginCompletesOnNextFrame) {
  sdk_.login();
  sdk_.login();  // the second replaces the first
  EXPECT_TRUE(calls_.empty());
  sched_.Step(0.016);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0], "LoginCtrl.ALogin sandbox_player sandbox-session-1");
  EXPECT_TRUE(callback_.islogin);
  callback_.ReLoginStart();
  EXPECT_FALSE(callback_.islogin);
}

TEST_F(ChannelFixture, PayOutcomes) {
  const std::string bigId = "98765432109876543210";  // beyond 64 bits: kept as text
  struct Case {
    PayOutcome outcome;
    std::vector<std::string> calls;
    std::string orderAfter;
  } cases[] = {
      {PayOutcome::Pay,
       {"BuyDiamondsCtrl.AddLocalOrder " + bigId, "BuyDiamondsCtrl.SendGetRefund"},
       bigId},
      {PayOutcome::Pending, {"BuyDiamondsCtrl.AddLocalOrder " + bigId}, bigId},
      {PayOutcome::Fail, {}, "0"},
  };
  // The rounds share one fixture. Setting the order id comes before pay, as a failed payment puts
  // it back to "0" while a paid or pending one keeps it.
  for (const auto& c : cases) {
    calls_.clear();
    callback_.SetOrderID(bigId);
    sdk_.SetNextPayOutcome(c.outcome);
    sdk_.pay(bigId, "http://pay", "6", "钻石", "s3,1001," + bigId);
    EXPECT_TRUE(calls_.empty());
    sched_.Step(0.016);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(callback_.GetOrderIDText(), c.orderAfter);
    EXPECT_EQ(callback_.GetOrderID(), 0);  // does not fit 64 bits
    // Clearing the claim can itself record a RemoveLocalOrder call, which is why calls_ is emptied
    // at the head of the next round and not here.
    callback_.DelRefundWaiting();
    callback_.SetOrderID(int64_t{0});
  }
  EXPECT_EQ(sdk_.Calls().back().op, "pay");
  EXPECT_EQ(sdk_.Calls().back().args[3], "钻石");
}

// A payment that goes through is reported to the order server before it is
// claimed, with the amount paid and the extra text; a failed one never is.
TEST_F(ChannelFixture, PaymentsAreReportedToTheOrderServerBeforeTheClaim) {
  std::vector<std::string> reports;
  sdk_.SetPaymentReport([&](const std::string& order, const std::string& amount, const std::string& ext) {
    // The number of logic calls made so far is written into the report, so "claims:0" proves the
    // report went out before the order was stored or claimed.
    reports.push_back(order + " " + amount + " " + ext + " claims:" + std::to_string(calls_.size()));
  });
  calls_.clear();
  // Three payments wait for the same Step, each with its own outcome. A set outcome or amount
  // covers one payment: order 8 goes through without an outcome being set, and order 9 is later
  // reported with its own 30, not the 1 set for order 8.
  sdk_.SetNextPayOutcome(PayOutcome::Fail);
  sdk_.pay("7", "u", "6", "钻石", "s1,2,7");
  sdk_.SetNextPaidAmount("1");
  sdk_.pay("8", "u", "6", "钻石", "s1,2,8");
  sdk_.SetNextPayOutcome(PayOutcome::Pending);
  sdk_.pay("9", "u", "30", "钻石", "s1,2,9");
  sched_.Step(0.016);
  EXPECT_EQ(reports, (std::vector<std::string>{"8 1 s1,2,8 claims:0"}));
  calls_.clear();
  // Completing a pending payment acts at once, without a Step. Only the claim is recorded, because
  // the order was already stored when the payment became pending.
  sdk_.CompletePending();
  EXPECT_EQ(reports.back(), "9 30 s1,2,9 claims:0");
  EXPECT_EQ(calls_, (std::vector<std::string>{"BuyDiamondsCtrl.SendGetRefund"}));
}

TEST_F(ChannelFixture, SettleRemovesStoredOrderAndResendComesLater) {
  callback_.SetOrderID("1001");
  sdk_.pay("1001", "u", "6", "钻石", "e");
  sched_.Step(0.016);
  calls_.clear();
  callback_.ReSendGetRefund();  // the server said "being processed"
  callback_.ReSendGetRefund();  // never more than one pending
  // Half a second is short of the one-second wait; the next step brings the total to 1.1 and the
  // claim goes out. The later step of 2 shows that it does not repeat by itself.
  sched_.Step(0.5);
  EXPECT_TRUE(calls_.empty());
  sched_.Step(0.6);
  EXPECT_EQ(calls_, (std::vector<std::string>{"BuyDiamondsCtrl.SendGetRefund"}));
  sched_.Step(2);
  EXPECT_EQ(calls_.size(), 1u);
  calls_.clear();
  callback_.DelRefundWaiting();
  EXPECT_EQ(calls_, (std::vector<std::string>{"BuyDiamondsCtrl.RemoveLocalOrder 1001"}));
  EXPECT_FALSE(callback_.RefundWaiting());
}

TEST_F(ChannelFixture, OrderIdTextsAndUserData) {
  callback_.SetOrderID(" 00042 ");
  EXPECT_EQ(callback_.GetOrderID(), 42);
  // A bad text does not leave the earlier 42 in place: the order id falls back to "0".
  callback_.SetOrderID("12ab");
  EXPECT_EQ(callback_.GetOrderIDText(), "0");
  EXPECT_TRUE(log_.Contains("not a number"));

  // The texts are matched to keys by position: 0 is diamond, 7 is roleName and 14 is scene. A
  // sixteenth text adds roleCreateTime.
  std::vector<std::string> texts(15, "");
  texts[0] = "120";
  texts[7] = "魔王\"1\"";
  texts[14] = "0";
  // ordered_json keeps the keys as written, so begin() is the first one sent; the plain json type
  // would sort them.
  auto j = nlohmann::ordered_json::parse(callback_.GetUserData(texts));
  EXPECT_EQ(j.size(), 15u);
  EXPECT_EQ(j.begin().key(), "diamond");
  EXPECT_EQ(j["roleName"], "魔王\"1\"");
  EXPECT_EQ(j["scene"], "0");
  texts.push_back("2016-03-10");
  j = nlohmann::ordered_json::parse(callback_.GetUserData(texts));
  EXPECT_EQ(j["roleCreateTime"], "2016-03-10");
}

TEST(AnalyticsClient, EveryOperationWritesOneJsonLine) {
  Log log;
  auto path = std::filesystem::temp_directory_path() / ("ko_an_" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(path);
  {
    // The inner block destroys the client, and with it any open file, before the lines are read
    // back.
    AnalyticsClient a(log, path.string());
    a.SetinitWithAppIdAndChannelId("APPID", "CHANNEL_1");
    a.setVersion("2100");
    a.SetReportMode(2);
    a.GainCoin("充值:1", "钻石", 60, 1060);
    a.SetEventDic("爬塔探索", {{"Tower", "3"}, {"accountID", "a\"b"}});
    a.PaymentSuccess("98765432109876543210", "1", 6, "CNY", "1_0");
    ASSERT_EQ(a.Events().size(), 6u);
    // Events() holds the arguments as text, while the file keeps numbers as numbers: the same 1060
    // is compared without quotes below. The order id stays text in both, being too long for 64
    // bits.
    EXPECT_EQ(a.Events()[3].args, (std::vector<std::string>{"充值:1", "钻石", "60", "1060"}));
  }
  std::ifstream in(path);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::ordered_json::parse(l));
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["op"], "SetinitWithAppIdAndChannelId");
  EXPECT_EQ(lines[2]["args"][0], 2);
  EXPECT_EQ(lines[3]["args"][3], 1060);
  EXPECT_EQ(lines[4]["args"][1]["accountID"], "a\"b");
  EXPECT_EQ(lines[5]["args"][0], "98765432109876543210");
  EXPECT_EQ(lines[5]["seq"], 6);
}

TEST(KoGameManager, DictionaryShieldNamesSphereAndStartup) {
  Clock clock;
  Log log;
  LocalStore store(log, LocalStore::kInMemory);
  RandomSource random(7);
  KoGameManager gm(clock, log, store, random,
                   ShieldWords::LoadFile(std::string(KO_DATA_ROOT) + "/data/settings/shield_words.txt", log));
  auto d = gm.SetDictionary({"2016-03-10 18:00:00", "5", "120000", "alice"}, 4);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0], (std::pair<std::string, std::string>{"killfiendTime", "2016-03-10 18:00:00"}));
  EXPECT_EQ(d[3].first, "accountID");
  // The number after the texts is not their count: 3 gives six pairs here, and the seventh text is
  // dropped.
  EXPECT_EQ(gm.SetDictionary({"a", "b", "c", "d", "e", "f", "g"}, 3).size(), 6u);
  EXPECT_TRUE(gm.SetDictionary({"a"}, 6).empty());

  struct Case {
    const char* name;
    bool refused;
  } names[] = {{"魔王大人", false}, {"Admin01", true}, {"系统公告员", true}, {"小客服", true},
               {"xGMx", true},      {"Hero", false},   {"", false}};
  for (const auto& c : names) EXPECT_EQ(gm.IsShieldName(c.name), c.refused) << c.name;

  // Squared lengths are compared, so no root is needed. The radius is an upper bound for the
  // offset, and a radius of 0 gives no offset.
  for (int i = 0; i < 200; ++i) {
    Offset3 v = gm.RandomSphere(2.5);
    ASSERT_LE(v.x * v.x + v.y * v.y + v.z * v.z, 2.5 * 2.5);
  }
  Offset3 zero = gm.RandomSphere(0);
  EXPECT_EQ(zero.x, 0);

  JsonMap m;
  m.Set("3", "c");
  m.Set("1", "a");
  // Keys come back in the order they were set, not sorted.
  EXPECT_EQ(gm.DicKeyToList(m), (std::vector<std::string>{"3", "1"}));
  EXPECT_TRUE(gm.GetGameAwake().IsShown());
  gm.GetGameAwake().DelLoadRes();
  EXPECT_FALSE(gm.GetGameAwake().IsShown());
  EXPECT_EQ(gm.GetACallbackMessage(), nullptr);
  // A key that was never saved gives an empty optional, not an empty text. The in-memory store
  // keeps earlier runs from leaving a value here.
  EXPECT_FALSE(gm.GetSaveString("Audio"));
  gm.SetSaveString("Audio", "true_true");
  EXPECT_EQ(gm.GetSaveString("Audio"), "true_true");
}
