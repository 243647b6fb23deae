// The local server's growth requests: every check with its code, the costs
// each one takes from the stored state, and the strengthen draw that takes
// its stones whether the step succeeds or fails.
#include <gtest/gtest.h>

#include "Logic/ExcelManager.h"
#include "Logic/GrowthRules.h"
#include "server/GameServer.h"
#include "server/GrowthHandlers.h"
#include "server/SectionHandlers.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"

namespace {

using server::Json;

// Gold 100000000, diamonds 1000, experience 5000.
Json State() {
  return Json::parse(R"({"game":"Lord;1;100000000;1000;5000;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0",
    "sudoku":{"default":"s1","s1":"1;2;3","s2":"","s3":""},
    "role":["1;12003;30;3;0;1;2;1;0;0;0;0;0",
            "2;10001;29;1;0;1;0;0;0;0;0;0;0",
            "3;10002;30;5;0;8;20;0;0;0;0;0;0",
            "4;10004;30;10;1;9;30;0;0;0;0;0;0",
            "5;10005;1;2;0;1;0;0;0;0;0;0;0",
            "6;10008;1;1;0;1;15;0;0;0;0;0;0"],
    "stone":{"4001":20,"4002":40,"4003":5,"4006":20,"4007":5,"4008":5,"4011":5,"4012":2,
             "4014":6,"4015":6,"4016":6,"4017":6,"4018":6},
    "skill":"4901;4902;4903",
    "chapter":{"1":"1;1","2":"716;0"}})");
}

class GrowthServer : public ::testing::Test {
 protected:
  GrowthServer() {
    server::ServerOptions o;
    o.dataRoot = KO_DATA_ROOT;
    o.logSink = [](const std::string&) {};
    o.seed = 7;
    srv = std::make_unique<server::GameServer>(o);
    sections = srv->WithState([](server::ServerState& s) { return &s.Sections(); });
    EXPECT_TRUE(srv->Start());
    std::string session;
    srv->WithState([&](server::ServerState& s) {
      s.AddAccount("grower", "secret12", &uid);
      session = s.OpenSession(uid);
      sections->Put(uid, 1, State());
      return 0;
    });
    client = std::make_unique<nettest::Client>(srv->Url());
    client->Hooks().session = session;
    u = "userID=" + std::to_string(uid);
    entered = client->Call("EnterSection", u + "&sectionID=1&session=" + session);
  }

  std::string Call(const std::string& fn, const std::string& rest) { return client->Call(fn, u + rest); }
  Json Stored() {
    Json out;
    srv->WithState([&](server::ServerState& s) {
      out = *s.Sections().Find(uid, 1);
      return 0;
    });
    return out;
  }
  std::string Role(const Json& st, size_t i) { return st["role"][i].get<std::string>(); }

  std::unique_ptr<server::GameServer> srv;
  server::SectionStates* sections = nullptr;
  std::unique_ptr<nettest::Client> client;
  int64_t uid = 0;
  std::string u, entered;
};

// One session through all seven requests, in order: each refusal takes
// nothing, each success its table's cost.
TEST_F(GrowthServer, EachRequestChecksThenTakesItsCost) {
  ASSERT_NE(entered.find(R"("result":"200")"), std::string::npos) << entered;
  struct Case {
    const char* fn;
    std::string query;
    std::string reply;
  };
  const Case cases[] = {
      {"CharLevelUp", "&ucid=2&level=1", R"(12|{"result":"200","exp":"3260"})"},  // 60 x 29 experience
      {"CharLevelUp", "&ucid=2&level=1", R"(12|{"result":"813"})"},                // past level 30
      {"CharLevelUp", "&ucid=5&level=10", R"(12|{"result":"816"})"},               // 33000 experience
      {"CharLevelUp", "&ucid=9&level=1", R"(12|{"result":"801"})"},
      {"CharLevelUp", "&ucid=5&level=0", R"(12|{"result":"801"})"},
      {"CharLevelUp", "&ucid=5&level=x", R"(12|{"result":"801"})"},
      {"CharClassUp", "&ucid=2", R"(10|{"result":"200"})"},  // 60000 gold
      {"CharClassUp", "&ucid=2", R"(10|{"result":"801"})"},  // now at level 1
      {"CharClassUp", "&ucid=4", R"(10|{"result":"813"})"},  // class 10
      {"BreakUp", "&ucid=3", R"(11|{"result":"200","brkup":"9"})"},  // 5 crystals, 1 left
      {"BreakUp", "&ucid=3", R"(11|{"result":"813"})"},
      {"BreakUp", "&ucid=2", R"(11|{"result":"801"})"},       // below class 5
      {"CharClassUp", "&ucid=1", R"(10|{"result":"864"})"},   // 3 crystals wanted
      {"Strong", "&ucid=1&diamond=0", R"(9|{"result":"801"})"},  // the leader has its own
      {"Strong", "&ucid=4&diamond=0", R"(9|{"result":"813"})"},
      {"Strong", "&ucid=3&diamond=2", R"(9|{"result":"801"})"},
      {"Strong", "&ucid=3&diamond=1", R"(9|{"result":"200"})"},  // sure: 300 diamonds and level 20's stones
      {"Strong", "&ucid=3&diamond=0", R"(9|{"result":"864"})"},  // level 21 wants 15 of 4006, 5 left
      {"WakeUp", "&ucid=2", R"(13|{"result":"817"})"},
      {"WakeUp", "&ucid=3", R"(13|{"result":"200"})"},
      {"WakeUp", "&ucid=3", R"(13|{"result":"801"})"},
      {"MajorStrong", "&ucid=2", R"(43|{"result":"801"})"},
      {"MajorStrong", "&ucid=1", R"(43|{"result":"200"})"},  // level 2 -> 3
      {"MajorStrong", "&ucid=1", R"(43|{"result":"843"})"},  // three relics, level 3
      {"MajorSkill", "&skill=4905&ucid=1", R"(41|{"result":"801"})"},  // not owned
      {"MajorSkill", "&skill=4902&ucid=2", R"(41|{"result":"801"})"},  // not the leader
      {"MajorSkill", "&skill=4902&ucid=1", R"(41|{"result":"200"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.fn, c.query), c.reply) << c.fn << c.query;

  const Json st = Stored();
  // Gold: 60000 class-up, 95000000 wake-up; diamonds: 300 of the sure step.
  EXPECT_EQ(st["game"].get<std::string>(), "Lord;1;4940000;700;3260;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0");
  EXPECT_EQ(Role(st, 0), "1;12003;30;3;0;1;3;1;4902;0;0;0;0");
  EXPECT_EQ(Role(st, 1), "2;10001;1;2;0;1;0;0;0;0;0;0;0");
  EXPECT_EQ(Role(st, 2), "3;10002;30;5;1;9;21;0;0;0;0;0;0");
  // Level 20: 15 x 4006, 3 x 4007, 3 x 4011, 1 x 4012; leader level 2: 14 x 4001,
  // 30 x 4002, 3 x 4003, 5 x 4008; wake-up: six each of 4014 to 4017.
  EXPECT_EQ(st["stone"], Json::parse(R"({"4001":6,"4002":10,"4003":2,"4006":5,"4007":2,"4011":2,"4012":1,"4018":1})"));
}

// Without the sure option the step is drawn: a failure (812) keeps the level
// and still takes the stones of the level tried.
TEST_F(GrowthServer, AFailedAttemptStillTakesItsStones) {
  srv->WithState([&](server::ServerState& s) {
    Json& st = *s.Sections().Find(uid, 1);
    for (int id = 4001; id <= 4013; ++id) st["stone"][std::to_string(id)] = 100000;
    return 0;
  });
  int ok = 0, failed = 0;
  for (int i = 0; i < 12; ++i) {
    const Json before = Stored();
    const int64_t level = std::stoll(server::Split(before["role"][5].get<std::string>(), ';')[6]);
    game::Growth::CostList costs;
    srv->WithState([&](server::ServerState& s) {
      costs = game::Growth::StrongCosts(s.Tables(), level);
      return 0;
    });
    const std::string reply = Call("Strong", "&ucid=6&diamond=0");
    const Json after = Stored();
    const int64_t now = std::stoll(server::Split(after["role"][5].get<std::string>(), ';')[6]);
    if (reply == R"(9|{"result":"200"})") {
      ++ok;
      EXPECT_EQ(now, level + 1);
    } else {
      ASSERT_EQ(reply, R"(9|{"result":"812"})");
      ++failed;
      EXPECT_EQ(now, level);
    }
    for (size_t k = 0; k < costs.ids.size(); ++k)
      EXPECT_EQ(after["stone"][costs.ids[k]].get<double>(),
                before["stone"][costs.ids[k]].get<double>() - std::stod(costs.counts[k]))
          << "attempt " << i << " item " << costs.ids[k];
    EXPECT_EQ(after["game"], before["game"]);  // no diamonds without the option
  }
  // Rates of 40 to 60 percent over twelve seeded draws give both outcomes.
  EXPECT_GT(ok, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
