// The local server's activity claims and gift codes over HTTP: each claim is
// checked against the counters the server keeps, on its own clock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "server/GameServer.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"

namespace {

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kDay2 = 1456912800000;  // 2016-03-02 10:00 UTC, day 2 of section 1

TEST(ActivityServer, ClaimsAndCodesAreCheckedAgainstWhatTheServerKeeps) {
  auto now = std::make_shared<std::atomic<int64_t>>(kDay2);
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  o.clockMillis = [now] { return now->load(); };
  server::GameServer srv(o);
  ASSERT_TRUE(srv.Start());
  int64_t uid = 0;
  std::string session;
  srv.WithState([&](server::ServerState& s) {
    s.AddAccount("claimer", "secret12", &uid);
    session = s.OpenSession(uid);
    s.FindAccount(uid)->section = 1;
    // Three gold-quality monsters; 600 diamonds.
    s.Sections().Put(uid, 1, server::Json::parse(R"({"game":"魔王;1;1000;600;0;60;0;12;0;0;0;45;10;0;60;100;0;5;0",
        "role":["1;10005;1;1;0;1;0;0;0;0;0;0;0","2;10005;1;1;0;1;0;0;0;0;0;0;0","3;10005;1;1;0;1;0;0;0;0;0;0;0"]})"));
    return 0;
  });
  nettest::Client client(srv.Url());
  client.Hooks().session = session;
  const std::string u = "userID=" + std::to_string(uid);
  auto result = [&](const std::string& fn, const std::string& query) {
    const std::string reply = client.Call(fn, u + "&" + query);
    const auto body = server::Json::parse(reply.substr(reply.find('|') + 1), nullptr, false);
    return body.is_object() ? server::TextOf(body.value("result", server::Json())) : reply;
  };

  struct Case {
    int64_t at;
    const char* fn;
    const char* query;
    const char* result;
    const char* why;
  };
  const Case cases[] = {
      {kDay2, "Activity", "actID=66", "200", "one login day reaches the first tier"},
      {kDay2, "Activity", "actID=66", "836", "claimed once"},
      {kDay2, "Activity", "actID=67", "801", "two login days not reached yet"},
      {kDay2 + kDayMs, "Activity", "actID=67", "200", "the next day's login reaches it"},
      {kDay2, "Activity", "actID=49", "200", "one gold monster owned"},
      {kDay2, "Activity", "actID=26", "801", "the ladder tier is never claimed here"},
      {kDay2, "Activity", "actID=65", "801", "the first charge with nothing bought"},
      {kDay2, "Activity", "actID=9999", "801", "no such tier"},
      {kDay2 + 7 * kDayMs, "Activity", "actID=50", "801", "a first-week tier on day 9"},
      {kDay2, "ActivityCharge", "actID=1&actType=1", "801", "no charge week runs"},
      {kDay2, "CDKEY", "cdkey=KOGOLD888", "200", "a code"},
      {kDay2, "CDKEY", "cdkey=KOGOLD888", "832", "the same code again"},
      {kDay2, "CDKEY", "cdkey=kogold888", "826", "codes are compared exactly"},
      {kDay2, "CDKEY", "cdkey=KOWINTER2015", "827", "past its last day"},
  };
  int64_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    at = std::max(at, c.at);  // the clock only moves on
    now->store(at);
    EXPECT_EQ(result(c.fn, c.query), c.result);
  }
  // The grants of the code and the tiers are on the server's state: 8888
  // gold and 500 of item 400 from the code.
  srv.WithState([&](server::ServerState& s) {
    const server::Json& st = *s.CurrentState(uid);
    EXPECT_EQ(server::GameValue(st, server::kGold), 1000 + 8888 + 43120);
    EXPECT_EQ(s.Hub().Of(uid).week, "");  // day 9 began a new period: the weekly claims start over
    EXPECT_EQ(s.Hub().Of(uid).day7, "49");
    return 0;
  });
}

}  // namespace
