// The local server's sign-in and achievements: what each refuses, what it
// grants, and the counters the achievement record is made of.
#include <gtest/gtest.h>

#include <atomic>

#include "host/native/DateTime.h"
#include "server/EventHandlers.h"
#include "server/GameServer.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"

namespace {

// A leader strengthened to 10; two monsters strengthened 40 and 30; three
// gallery entries; an idle bag of 10 holding 9 units (experience books).
server::Json State() {
  return server::Json::parse(R"({"game":"Lord;1;5000;100;10;60;2500;0;0;0;0;10;5;0;50;100;0;0;0;0",
    "sudoku":{"default":"s1","s1":"1","s2":"","s3":""},
    "role":["1;12003;1;1;0;1;10;1;0;0;0;0;0","2;10002;2;1;0;1;40;0;0;0;0;0;0","3;10051;1;1;0;1;30;0;0;0;0;0;0"],
    "expbook":{"1001":9},
    "chapter":{"1":"313;0"},"gallery":"12003;10002;10051"})");
}

class EventServer : public ::testing::Test {
 protected:
  EventServer() {
    server::ServerOptions o;
    o.dataRoot = KO_DATA_ROOT;
    o.logSink = [](const std::string&) {};
    o.clockMillis = [this] { return now->load(); };
    srv = std::make_unique<server::GameServer>(o);
    EXPECT_TRUE(srv->Start());
    srv->WithState([&](server::ServerState& s) {
      s.AddAccount("signer", "secret12", &uid);
      session = s.OpenSession(uid);
      s.Sections().Put(uid, 1, State());
      return 0;
    });
    client = std::make_unique<nettest::Client>(srv->Url());
    client->Hooks().session = session;
    u = "userID=" + std::to_string(uid);
    EXPECT_NE(client->Call("EnterSection", u + "&sectionID=1&session=" + session).find("200"), std::string::npos);
  }
  void At(int64_t y, int mo, int d, int h, int mi = 0) { now->store(host::DateTimeValue::FromParts(y, mo, d, h, mi)->Millis()); }
  server::HubProgress Kept() {
    return srv->WithState([&](server::ServerState& s) { return s.Hub().Of(uid); });
  }
  double Held(int64_t id) {
    return srv->WithState([&](server::ServerState& s) { return server::ItemCount(*s.Sections().Find(uid, 1), id); });
  }
  void Edit(const std::function<void(server::ServerState&)>& f) {
    srv->WithState([&](server::ServerState& s) {
      f(s);
      return 0;
    });
  }

  std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(0);
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<nettest::Client> client;
  int64_t uid = 0;
  std::string session, u;
};

TEST_F(EventServer, SignInGrantsThePeriodsRewardOncePerPeriod) {
  struct Case {
    int hour, minute;
    const char* reply;
  };
  const Case cases[] = {
      {13, 0, R"(28|{"res":{"ID":"300","num":"100"},"result":"200"})"},  // the day's first: slot 1
      {17, 59, R"(28|{"result":"835"})"},
      {18, 0, R"(28|{"res":{"ID":"650","num":"3"},"result":"200"})"},   // the afternoon is not made up
      {23, 59, R"(28|{"result":"835"})"},
  };
  const double diamonds = Held(300);
  for (const Case& c : cases) {
    At(2027, 3, 10, c.hour, c.minute);
    EXPECT_EQ(client->Call("Sign1", u), c.reply) << c.hour << ":" << c.minute;
  }
  EXPECT_EQ(Held(300), diamonds + 100);
  EXPECT_EQ(Kept().sign, "20270310180000");
  EXPECT_EQ(Kept().signs, "1;0;1");
  // Soul speeders go to the tower climb of the section.
  EXPECT_EQ(srv->WithState([&](server::ServerState& s) { return s.Towers().Of(uid, 1).soulSpeeder; }), 3);
  // The record the hub and the window read says so.
  EXPECT_NE(client->Call("ActivityIn", u).find(R"("sign":"20270310180000")"), std::string::npos);

  EXPECT_EQ(client->Call("Sign1", "userID=424242"), R"(28|{"result":"801"})");
  // An idle bag fuller than its limit takes no reward.
  At(2027, 3, 11, 9);
  Edit([&](server::ServerState& s) { server::GrantToState(*s.Sections().Find(uid, 1), "1001", "2"); });
  EXPECT_EQ(client->Call("Sign1", u), R"(28|{"result":"823"})");
}

TEST_F(EventServer, AchievementCountersComeFromTheState) {
  Edit([&](server::ServerState& s) {
    s.Hub().Of(uid).pvp = 800;
    s.Hub().Of(uid).p1 = "0;0;0;0;0;0;0;0;0;0;0;0;5;0;0;0;0";  // five fusions counted before
  });
  // Climbs 0, place 800, 3 monsters owned, 5 fusions, 70 strengthening points
  // (the leader's relic is its own kind), 3 gallery entries.
  const std::string want = R"(47|{"p1":"0;0;0;800;0;0;0;3;0;0;0;0;5;0;70;0;3","hp":"","reward":"","result":"200"})";
  EXPECT_EQ(client->Call("AchieveIn", u), want);
  // Counters only rise; the best place stays.
  Edit([&](server::ServerState& s) {
    s.Hub().Of(uid).pvp = 900;
    auto& roles = (*s.Sections().Find(uid, 1))["role"];
    roles.erase(roles.begin() + 2);
  });
  EXPECT_EQ(client->Call("AchieveIn", u), want);
  Edit([&](server::ServerState& s) { s.Hub().Of(uid).pvp = 450; });
  EXPECT_NE(client->Call("AchieveIn", u).find(R"("p1":"0;0;0;450;)"), std::string::npos);
}

TEST_F(EventServer, AchieveGrantsOnlyTheReachedCurrentTier) {
  Edit([&](server::ServerState& s) { s.Hub().Of(uid).pvp = 800; });
  struct Case {
    const char* actID;
    const char* reply;
  };
  const Case cases[] = {
      {"34", R"(48|{"res":{"ID":"4911","num":"1"},"result":"200"})"},  // leader's relic at 10
      {"34", R"(48|{"result":"836"})"},                                 // claimed before
      {"14", R"(48|{"result":"800"})"},                                 // place 800 reaches 1500 and 1000, but 13 comes first
      {"13", R"(48|{"res":{"ID":"300","num":"100"},"result":"200"})"},
      {"14", R"(48|{"res":{"ID":"300","num":"200"},"result":"200"})"},
      {"15", R"(48|{"result":"800"})"},                                 // 500: not reached at 800
      {"5", R"(48|{"res":{"ID":"400","num":"100"},"result":"200"})"},   // 70 strengthening points reach 65
      {"1", R"(48|{"result":"800"})"},                                  // no climbs
      {"99", R"(48|{"result":"801"})"},
      {"", R"(48|{"result":"801"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(client->Call("Achieve", u + "&actID=" + c.actID), c.reply) << c.actID;
  EXPECT_EQ(Kept().reward, "34;13;14;5");
  EXPECT_NE(client->Call("AchieveIn", u).find(R"("reward":"34;13;14;5")"), std::string::npos);
}

TEST_F(EventServer, AnIdleBagRewardNeedsRoomOnTheServerToo) {
  // Gallery tier 21 (20 entries) pays one summon scroll, kept in the idle bag.
  Edit([&](server::ServerState& s) {
    std::string g;
    for (int i = 0; i < 20; ++i) g += (i ? ";" : "") + std::to_string(10001 + i);
    (*s.Sections().Find(uid, 1))["gallery"] = g;
    server::GrantToState(*s.Sections().Find(uid, 1), "1001", "1");  // 10 of 10
  });
  EXPECT_EQ(client->Call("Achieve", u + "&actID=21"), R"(48|{"result":"823"})");
  Edit([&](server::ServerState& s) { server::GrantToState(*s.Sections().Find(uid, 1), "1001", "-1"); });
  EXPECT_EQ(client->Call("Achieve", u + "&actID=21"), R"(48|{"res":{"ID":"3041","num":"1"},"result":"200"})");
  EXPECT_EQ(Held(3041), 1);
}

}  // namespace
