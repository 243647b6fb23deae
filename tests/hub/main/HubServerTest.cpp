// The local server's hub progress requests over HTTP.
#include <gtest/gtest.h>

#include "server/GameServer.h"
#include "server/HubHandlers.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Seeds one account straight in the server state, then sends each request through a real HTTP
// client and compares the whole reply text, so field order and the number before the bar count as
// much as the values.
TEST(HubServer, AnswersFromTheKeptProgress) {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  server::GameServer srv(o);
  auto* hub = srv.WithState([](server::ServerState& s) { return &s.Hub(); });
  ASSERT_TRUE(srv.Start());
  int64_t uid = 0;
  std::string session;
  // The account and its session are made directly in the state, with no login request. AddAccount
  // has to come first, because it fills in the uid that the session and the progress are keyed by.
  srv.WithState([&](server::ServerState& s) {
    s.AddAccount("hubplayer", "secret12", &uid);
    session = s.OpenSession(uid);
    auto& p = hub->Of(uid);
    p.sign = "20170301093000";
    p.constant = "1;2";
    p.pvp = 12;
    p.dayAmount = 30;
    // Deliberately not in numeric order: the Mail reply must list 5 before 3, as stored.
    p.mails = {{"5", "5^补偿^0^200^1000"}, {"3", "3^礼物^0^10001^1"}};
    p.reward = "13";
  });
  nettest::Client client(srv.Url());
  client.Hooks().session = session;
  const std::string u = "userID=" + std::to_string(uid);

  struct Case {
    const char* fn;
    std::string query;
    std::string reply;
  };
  const Case cases[] = {
      {"ActivityIn", u,
       R"(40|{"sign":"20170301093000","constant":"1;2","week":"","day7":"","act":"0;1;0;0;0;0;0;1","pvp":"12",)"
       R"("card":"","dayCharge":"","otherCharge":"","dayAmount":"30","otherAmount":"0","result":"200"})"},
      {"Mail", u + "&mailID=0&a=1", R"(21|{"result":"200","5":"5^补偿^0^200^1000","3":"3^礼物^0^10001^1"})"},
      // The ladder place kept for the user is its achievement counter.
      {"AchieveIn", u, R"(47|{"p1":"0;0;0;12;0;0;0;0;0;0;0;0;0;0;0;0;0","hp":"","reward":"13","result":"200"})"},
      // Unknown users and other mail actions are refused.
      {"ActivityIn", "userID=424242", R"(40|{"result":"801"})"},
      {"Mail", "userID=424242&mailID=0&a=1", R"(21|{"result":"801"})"},
      {"Mail", u + "&mailID=5&a=3", R"(21|{"result":"865"})"},  // no role entered to claim into
      {"AchieveIn", "", R"(47|{"result":"801"})"},
  };
  // The cases share one server and one account and run in order, and a mismatch does not stop the
  // later ones.
  for (const Case& c : cases) EXPECT_EQ(client.Call(c.fn, c.query), c.reply) << c.fn << " " << c.query;
}

}  // namespace
