#include "host/net/NetBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "server/GameServer.h"
#include "tests/net/DroppingProxy.h"
#include "tests/net/NetTestSupport.h"

namespace {

using nettest::PumpAll;
using nettest::RecordingHooks;
using server::GameServer;
using server::QueuedReply;
using server::Reply;

server::ServerOptions Quiet() {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  return o;
}

// A live server with a "Ping" function, a sender pointed at it, and a log of
// hook calls and callbacks in the order they happened.
class NetBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    srv.RegisterHandler("Ping", [](server::RequestContext& c) {
      const server::Request& r = c.request;
      return Reply{"99", "{\"result\":\"200\",\"echo\":\"" + r.Param("v") + "\"}"};
    });
    ASSERT_TRUE(srv.Start());
    hooks.url = srv.Url();
    net.SetHooks(&hooks);
    methods.Register("Test.OnReply", [this](const host::HostArgs& a) {
      hooks.Note("callback:" + host::ArgText(a, 0));
    });
  }

  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& e : hooks.events) n += e.rfind(prefix, 0) == 0;
    return n;
  }

  GameServer srv{Quiet()};
  host::MethodRegistry methods;
  host::Log log;
  RecordingHooks hooks;
  host::NetSettings settings;
  host::NetBase net{methods, log, settings};
};

TEST_F(NetBaseTest, ReplyRunsHooksThenCallbackInsidePumpOnCallingThread) {
  hooks.guide = "&guide=400";
  net.Send("Ping", "userID=7&v=a%20b", "Test.OnReply");
  // Send asks for the URL and the marker, then advances the guide, and nothing else.
  EXPECT_EQ(hooks.events, (std::vector<std::string>{"GetServerUrl:Ping", "GetGuide:Ping", "SetNextSendGuide:Ping"}));
  EXPECT_EQ(net.InFlight(), 1u);

  PumpAll(net);
  const std::string reply = "99|{\"result\":\"200\",\"echo\":\"a b\"}";
  EXPECT_EQ(hooks.events, (std::vector<std::string>{"GetServerUrl:Ping", "GetGuide:Ping", "SetNextSendGuide:Ping",
                                                    "SessionTimeout:" + reply, "ShowStopServiceNotice:" + reply,
                                                    "callback:" + reply}));
  for (auto id : hooks.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(net.InFlight(), 0u);

  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].function, "Ping");
  EXPECT_EQ(reqs[0].rawBody, "userID=7&v=a%20b&guide=400");
  EXPECT_EQ(reqs[0].params, (server::FormPairs{{"userID", "7"}, {"v", "a b"}, {"guide", "400"}}));
}

TEST_F(NetBaseTest, SpecialRepliesReachTheCallbackAsSent) {
  struct Case {
    QueuedReply queued;
    std::string reply;
  } cases[] = {
      // "Ping" has no reply file and no built-in id, so server-made replies carry id "0".
      {QueuedReply::Code("841"), "0|{\"result\":\"841\"}"},
      {QueuedReply::BrokenJson(), "0|{\"result\":\"200\","},
      {QueuedReply::StopService("停服维护"), "70|{\"msg\":\"停服维护\"}"},
      {QueuedReply::Raw("7"), "7"},  // an id alone is a reply; reading it is the callback's business
      {QueuedReply::Slow(50), "99|{\"result\":\"200\",\"echo\":\"\"}"},
  };
  for (const auto& c : cases) {
    hooks.events.clear();
    srv.QueueReply("Ping", c.queued);
    net.Send("Ping", "", "Test.OnReply");
    PumpAll(net);
    EXPECT_EQ(hooks.events.back(), "callback:" + c.reply);
    EXPECT_EQ(hooks.events.at(3), "SessionTimeout:" + c.reply);
    EXPECT_EQ(Count("ShowServerError"), 0u) << c.reply;
  }
}

TEST_F(NetBaseTest, KnownFunctionsAnswerQueuedCodesWithTheirOwnId) {
  srv.QueueReply("EnterSection", QueuedReply::Code("802"));
  net.Send("EnterSection", "userID=1&sectionID=1&session=x", "Test.OnReply");
  PumpAll(net);
  EXPECT_EQ(hooks.events.back(), "callback:7|{\"result\":\"802\"}");
}

// Every way of not getting a usable reply ends in ShowServerError and no callback.
TEST(NetBaseFailureTest, TransportFailuresShowServerErrorAndSkipTheCallback) {
  GameServer srv(Quiet());
  srv.RegisterHandler("Ping", [](server::RequestContext&) { return Reply{"99", "{}"}; });
  ASSERT_TRUE(srv.Start());

  std::string refused;
  {
    GameServer gone(Quiet());
    ASSERT_TRUE(gone.Start());
    refused = gone.Url();
  }  // stopped: nothing listens on its port any more

  struct Case {
    std::string name;
    std::string url;
    std::optional<QueuedReply> queued;
  } cases[] = {
      {"refused", refused, {}},
      {"time-out", srv.Url(), QueuedReply::Slow(3000)},
      {"dropped", srv.Url(), QueuedReply::Dropped()},
      {"status 503", srv.Url(), QueuedReply::HttpStatus(503)},
      {"not an envelope", srv.Url(), QueuedReply::Raw("<html>busy</html>")},
      {"empty body", srv.Url(), QueuedReply::Raw("")},
      {"https to a plain server", "https://127.0.0.1:" + std::to_string(srv.Port()) + "/quarnel", {}},
      {"no url", "", {}},
  };
  for (const auto& c : cases) {
    host::MethodRegistry methods;
    host::Log log;
    host::NetSettings settings;
    settings.totalTimeoutSeconds = 0.3;
    host::NetBase net(methods, log, settings);
    RecordingHooks hooks;
    hooks.url = c.url;
    net.SetHooks(&hooks);
    bool called = false;
    methods.Register("Test.OnReply", [&](const host::HostArgs&) { called = true; });
    if (c.queued) srv.QueueReply("Ping", *c.queued);

    net.Send("Ping", "userID=1", "Test.OnReply");
    PumpAll(net);
    EXPECT_FALSE(called) << c.name;
    EXPECT_EQ(hooks.events.back(), "ShowServerError") << c.name;
    EXPECT_EQ(hooks.events.size(), 4u) << c.name;  // url, guide, next-guide, error
    EXPECT_EQ(net.InFlight(), 0u) << c.name;
    EXPECT_TRUE(log.Contains("net: Ping failed")) << c.name;
  }
}

TEST_F(NetBaseTest, NamesThatAreNotPlainWordsNeverLeaveTheClient) {
  net.Send("../admin", "x=1", "Test.OnReply");
  PumpAll(net);
  EXPECT_EQ(hooks.events.back(), "ShowServerError");
  EXPECT_EQ(srv.RequestCount(), 0u);
}

TEST_F(NetBaseTest, TwoRequestsInFlightCompleteIndependently) {
  srv.RegisterHandler("Slow", [](server::RequestContext&) { return Reply{"98", "{}"}; });
  srv.QueueReply("Slow", QueuedReply::Slow(300));
  net.Send("Slow", "", "Test.OnReply");
  net.Send("Ping", "v=fast", "Test.OnReply");
  EXPECT_EQ(net.InFlight(), 2u);
  PumpAll(net);
  std::vector<std::string> callbacks;
  for (const auto& e : hooks.events)
    if (e.rfind("callback:", 0) == 0) callbacks.push_back(e);
  // Delivered in completion order: the later, quicker request is not held up.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"callback:99|{\"result\":\"200\",\"echo\":\"fast\"}",
                                                 "callback:98|{}"}));
  EXPECT_EQ(net.InFlight(), 0u);
}

TEST_F(NetBaseTest, CallbacksMaySendAgainFromInsidePump) {
  int replies = 0;
  methods.Register("Test.Chain", [&](const host::HostArgs&) {
    if (++replies == 1) net.Send("Ping", "v=second", "Test.Chain");
  });
  net.Send("Ping", "v=first", "Test.Chain");
  PumpAll(net);
  EXPECT_EQ(replies, 2);
  EXPECT_EQ(srv.RequestCount(), 2u);
}

TEST_F(NetBaseTest, AThrowingReplyCallbackLosesOnlyItsOwnReply) {
  int good = 0;
  methods.Register("Test.Throws", [](const host::HostArgs&) { throw std::runtime_error("reply handler broke"); });
  methods.Register("Test.Good", [&](const host::HostArgs&) { ++good; });
  net.Send("Ping", "v=1", "Test.Throws");
  net.Send("Ping", "v=2", "Test.Good");
  EXPECT_NO_THROW(PumpAll(net));
  EXPECT_EQ(good, 1);
  EXPECT_TRUE(log.Contains("net: handling the reply of Ping threw: reply handler broke"));
  // The pump is not left marked busy: later replies arrive.
  net.Send("Ping", "v=3", "Test.Good");
  PumpAll(net);
  EXPECT_EQ(good, 2);
  EXPECT_EQ(net.InFlight(), 0u);
}

TEST_F(NetBaseTest, WithoutHooksRequestsGoToTheFallbackUrl) {
  host::NetSettings s;
  s.fallbackUrl = srv.Url();
  host::NetBase plain(methods, log, s);
  std::string got;
  methods.Register("Test.Plain", [&](const host::HostArgs& a) { got = host::ArgText(a, 0); });
  plain.Send("Ping", "v=1", "Test.Plain");
  PumpAll(plain);
  EXPECT_EQ(got, "99|{\"result\":\"200\",\"echo\":\"1\"}");
}

// A loop on a test clock waits for the replies on their way and lets the
// next Pump deliver them together: how fast they came changes nothing.
TEST_F(NetBaseTest, AwaitEndedWaitsForEveryReplyAndDeliversNone) {
  net.Send("Ping", "v=1", "Test.OnReply");
  net.Send("Ping", "v=2", "Test.OnReply");
  EXPECT_TRUE(net.AwaitEnded(10000));
  EXPECT_EQ(Count("callback:"), 0u);
  EXPECT_EQ(net.InFlight(), 2u);
  net.Pump();
  EXPECT_EQ(Count("callback:"), 2u);
  EXPECT_EQ(net.InFlight(), 0u);
  // A reply held back past the wait is still on its way, and nothing is lost.
  srv.QueueReply("Ping", QueuedReply::Slow(400));
  net.Send("Ping", "v=3", "Test.OnReply");
  EXPECT_FALSE(net.AwaitEnded(20));
  net.Pump();
  EXPECT_EQ(Count("callback:"), 2u);
  EXPECT_TRUE(net.AwaitEnded(10000));
  net.Pump();
  EXPECT_EQ(hooks.events.back(), "callback:99|{\"result\":\"200\",\"echo\":\"3\"}");
}

TEST_F(NetBaseTest, CancelAllForgetsPendingRequestsAndServerStopsCleanly) {
  srv.QueueReply("Ping", QueuedReply::Slow(5000));
  net.Send("Ping", "v=1", "Test.OnReply");
  while (srv.RequestCount() == 0) {
    net.Pump();
    net.Wait(5);
  }
  net.CancelAll();
  EXPECT_EQ(net.InFlight(), 0u);
  for (int i = 0; i < 5; ++i) net.Pump();
  EXPECT_EQ(Count("callback:"), 0u);
  EXPECT_EQ(Count("ShowServerError"), 0u);
  srv.Stop();  // the slow answer is cut short instead of holding the stop for 5 s
  EXPECT_FALSE(srv.Running());
}

TEST_F(NetBaseTest, ServerStoppingWithARequestPendingEndsInServerError) {
  srv.QueueReply("Ping", QueuedReply::Slow(5000));
  net.Send("Ping", "v=1", "Test.OnReply");
  while (srv.RequestCount() == 0) {
    net.Pump();
    net.Wait(5);
  }
  srv.Stop();
  PumpAll(net);
  EXPECT_EQ(hooks.events.back(), "ShowServerError");
  EXPECT_EQ(Count("callback:"), 0u);
}

// The default limit, so the whole 16 MiB path is the one a player meets.
TEST_F(NetBaseTest, AReplyOverTheSizeLimitIsAFailedTransport) {
  srv.QueueReply("Ping", QueuedReply::Raw("1|" + std::string(settings.maxReplyBytes, 'x')));
  net.Send("Ping", "", "Test.OnReply");
  PumpAll(net);
  EXPECT_EQ(Count("callback:"), 0u);
  EXPECT_EQ(hooks.events.back(), "ShowServerError");
  EXPECT_TRUE(log.Contains("net: Ping failed: reply larger than 16777216 bytes"));
  EXPECT_EQ(net.InFlight(), 0u);
}

// A kept-alive connection that dies after the purchase went out: the server
// has acted, so the client takes it as a failed transport and never sends the
// request again on a fresh connection.
TEST_F(NetBaseTest, AConnectionThatDiesAfterSendingFailsAndIsNeverSentAgain) {
  std::atomic<int> bought{0};
  ASSERT_TRUE(srv.ReplaceHandler("BuyShop", [&](server::RequestContext&) {
    ++bought;
    return Reply{"31", "{\"result\":\"200\"}"};
  }));
  nettest::DroppingProxy proxy(srv.Port(), "BuyShop");
  ASSERT_NE(proxy.Port(), 0);
  hooks.url = "http://127.0.0.1:" + std::to_string(proxy.Port()) + "/quarnel";

  net.Send("Ping", "v=warm", "Test.OnReply");  // opens the connection the purchase reuses
  PumpAll(net);
  ASSERT_EQ(Count("callback:"), 1u);
  net.Send("BuyShop", "userID=1&shopID=3", "Test.OnReply");
  PumpAll(net);
  EXPECT_EQ(proxy.OnKeptConnections(), 1);  // the purchase went over the kept connection
  EXPECT_EQ(proxy.Relayed(), 1);
  EXPECT_EQ(bought.load(), 1);
  EXPECT_EQ(Count("callback:"), 1u);
  EXPECT_EQ(hooks.events.back(), "ShowServerError");
  EXPECT_TRUE(log.Contains("net: BuyShop failed"));

  // The next request opens a connection of its own and is answered.
  net.Send("Ping", "v=after", "Test.OnReply");
  PumpAll(net);
  EXPECT_EQ(Count("callback:"), 2u);
  EXPECT_EQ(bought.load(), 1);
}

}  // namespace
