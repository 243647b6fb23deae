// The local server's fusion, firing and transfer: what each refuses, what it
// grants and spends, and the roster the next "EnterSection" hands back.
#include <gtest/gtest.h>

#include "host/native/DateTime.h"
#include "server/FusionHandlers.h"
#include "server/GameServer.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"
#include "server/rules/SectionDates.h"

namespace {

// Recipe 40 fuses 10002 (main) with 10051 (vice) into 10084 for 2000 soul
// stones; 10002 at level 2 has ExpSum 60. Monster 4 stands in s1 and s2.
server::Json State() {
  return server::Json::parse(R"({"game":"Lord;1;5000;100;10;60;2500;0;0;0;0;10;5;0;50;100;0;0;0;0",
    "sudoku":{"default":"s1","s1":"4","s2":"4","s3":""},
    "role":["1;12003;1;1;0;1;0;1;0;0;0;0;0","2;10002;2;1;0;1;0;0;0;0;0;0;0","3;10051;1;1;0;1;0;0;0;0;0;0;0",
            "4;10001;1;1;0;1;0;0;0;0;0;0;0","5;10010;1;1;0;1;0;0;0;0;0;0;0","6;10005;3;1;0;1;0;0;0;0;0;0;0",
            "7;10002;17;6;1;3;12;0;0;0;0;0;0"],
    "chapter":{"1":"313;0"},"gallery":"12003;10002;10051;10001;10010;10005"})");
}

class FusionServer : public ::testing::Test {
 protected:
  FusionServer() {
    server::ServerOptions o;
    o.dataRoot = KO_DATA_ROOT;
    o.logSink = [](const std::string&) {};
    o.seed = 7;
    srv = std::make_unique<server::GameServer>(o);
    EXPECT_TRUE(srv->Start());
    srv->WithState([&](server::ServerState& s) {
      s.AddAccount("fuser", "secret12", &uid);
      session = s.OpenSession(uid);
      s.Sections().Put(uid, 1, State());
      return 0;
    });
    client = std::make_unique<nettest::Client>(srv->Url());
    client->Hooks().session = session;
    u = "userID=" + std::to_string(uid);
  }
  void Enter() { ASSERT_NE(client->Call("EnterSection", u + "&sectionID=1&session=" + session).find("200"), std::string::npos); }
  server::Json Stored() {
    server::Json out;
    srv->WithState([&](server::ServerState& s) {
      out = *s.Sections().Find(uid, 1);
      return 0;
    });
    return out;
  }
  std::string Roster() {
    std::string out;
    const server::Json st = Stored();
    for (const auto& r : st["role"]) out += server::Split(r.get<std::string>(), ';')[0] + " ";
    return out;
  }

  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<nettest::Client> client;
  int64_t uid = 0;
  std::string session, u;
};

TEST_F(FusionServer, MergeRefusesWhatTheClientCouldNotHaveChosen) {
  EXPECT_EQ(client->Call("Merge", u + "&ID=40&aucid=2&bucid=3"), R"(16|{"result":"865"})");  // no section entered
  Enter();
  struct Case {
    const char* query;
    const char* result;
  } cases[] = {
      {"&ID=40&aucid=2&bucid=9", "801"},   // not owned
      {"&ID=40&aucid=2&bucid=2", "801"},   // the same monster twice
      {"&ID=40&aucid=1&bucid=3", "801"},   // the leader
      {"&ID=40&aucid=3&bucid=1", "801"},   // the leader as the vice
      {"&ID=39&aucid=2&bucid=3", "801"},   // not the recipe the search finds for the pair
      {"&ID=40&aucid=3&bucid=2", "801"},   // the slots swapped: the recipe is for 10002 as the main
      {"&ID=x&aucid=2&bucid=3", "801"},
  };
  for (const Case& c : cases) EXPECT_EQ(client->Call("Merge", u + c.query), std::string("16|{\"result\":\"") + c.result + "\"}") << c.query;
  // The pair fits recipe 40, but a squad member (of the active squad or
  // another, main or vice) never leaves the roster by a fusion.
  const std::pair<const char*, const char*> squads[] = {{"s1", "4;2"}, {"s1", "3"}, {"s2", "2;4"}, {"s3", "3"}};
  for (const auto& [key, members] : squads) {
    srv->WithState([&](server::ServerState& s) {
      (*s.Sections().Find(uid, 1))["sudoku"][key] = members;
      return 0;
    });
    EXPECT_EQ(client->Call("Merge", u + "&ID=40&aucid=2&bucid=3"), R"(16|{"result":"801"})") << key << " " << members;
    srv->WithState([&](server::ServerState& s) {
      (*s.Sections().Find(uid, 1))["sudoku"] = State()["sudoku"];
      return 0;
    });
  }
  EXPECT_EQ(Roster(), "1 2 3 4 5 6 7 ");
}

// Recipe 226 fuses two 10055: one monster named twice (in any spelling of
// its UCID) is refused, two of them are fused.
TEST_F(FusionServer, ASameSpeciesRecipeTakesTwoMonstersNeverOneNamedTwice) {
  Enter();
  srv->WithState([&](server::ServerState& s) {
    server::Json& st = *s.Sections().Find(uid, 1);
    st["role"].push_back("8;10055;1;1;0;1;0;0;0;0;0;0;0");
    st["role"].push_back("9;10055;1;1;0;1;0;0;0;0;0;0;0");
    server::SetGameValue(st, server::kSoulNum, 5000);
    return 0;
  });
  for (const char* q : {"&ID=226&aucid=8&bucid=8", "&ID=226&aucid=8&bucid=08", "&ID=226&aucid=09&bucid=9"})
    EXPECT_EQ(client->Call("Merge", u + q), R"(16|{"result":"801"})") << q;
  EXPECT_EQ(Roster(), "1 2 3 4 5 6 7 8 9 ");
  EXPECT_EQ(server::GameValue(Stored(), server::kSoulNum), 5000);
  const std::string reply = client->Call("Merge", u + "&ID=226&aucid=8&bucid=9");
  EXPECT_NE(reply.find("\"result\":\"200\""), std::string::npos) << reply;
  EXPECT_EQ(Roster(), "1 2 3 4 5 6 7 10 ");
}

TEST_F(FusionServer, MergeSpendsTheCostRebatesAndHandsOutTheNewMonster) {
  Enter();
  srv->WithState([&](server::ServerState& s) {
    server::SetGameValue(*s.Sections().Find(uid, 1), server::kSoulNum, 1999);
    return 0;
  });
  EXPECT_EQ(client->Call("Merge", u + "&ID=40&aucid=2&bucid=3"), R"(16|{"result":"821"})");
  srv->WithState([&](server::ServerState& s) {
    server::SetGameValue(*s.Sections().Find(uid, 1), server::kSoulNum, 2000);  // exactly the cost
    return 0;
  });
  const std::string reply = client->Call("Merge", u + "&ID=40&aucid=2&bucid=3");
  ASSERT_EQ(reply.substr(0, 3), "16|");
  const server::Json body = server::Json::parse(reply.substr(3));
  EXPECT_EQ(body["result"], "200");
  // One above the highest UCID; the recipe lists a single result.
  EXPECT_EQ(body["ucid"], "8;10084;1;1;0;1;0;0;0;0;0;0;0");
  const server::Json st = Stored();
  EXPECT_EQ(body["game"], st["game"]);
  EXPECT_EQ(server::GameValue(st, server::kSoulNum), 0);
  EXPECT_EQ(server::GameValue(st, server::kExperience), 10 + 0.8 * 60);
  EXPECT_EQ(Roster(), "1 4 5 6 7 8 ");
  // The squads are as they were; the new species joined the gallery.
  EXPECT_EQ(st["sudoku"], State()["sudoku"]);
  EXPECT_NE(st["gallery"].get<std::string>().find("10084"), std::string::npos);
}

TEST_F(FusionServer, FireGrantsByQualityAndRefusesSquadsLeadersAndRepeats) {
  Enter();
  struct Case {
    const char* list;
    const char* result;
  } cases[] = {{"", "801"}, {"5;4", "801"}, {"1", "801"}, {"5;5", "801"}, {"5;99", "801"}, {"5;6", "200"}};
  for (const Case& c : cases)
    EXPECT_EQ(client->Call("Fire", u + "&ucid=" + c.list), std::string("26|{\"result\":\"") + c.result + "\"}") << c.list;
  const server::Json st = Stored();
  EXPECT_EQ(server::GameValue(st, server::kSoulNum), 2500 + 15 + 3000);  // quality 2 and quality 5
  EXPECT_EQ(server::GameValue(st, server::kExperience), 10 + 0.8 * 180);  // 10005 at level 3
  EXPECT_EQ(Roster(), "1 2 3 4 7 ");
}

TEST_F(FusionServer, TransferMovesTheGrowthAndChargesOutsideTheFreeWeek) {
  Enter();
  // The shipped section opened years ago: a transfer costs 200 diamonds.
  EXPECT_EQ(client->Call("Transfer", u + "&aID=7&bID=5"), R"(14|{"result":"811"})");
  EXPECT_EQ(client->Call("Transfer", u + "&aID=7&bID=1"), R"(14|{"result":"801"})");
  EXPECT_EQ(client->Call("Transfer", u + "&aID=7&bID=7"), R"(14|{"result":"801"})");
  srv->WithState([&](server::ServerState& s) {
    server::SetGameValue(*s.Sections().Find(uid, 1), server::kDiamond, 250);
    return 0;
  });
  EXPECT_EQ(client->Call("Transfer", u + "&aID=7&bID=5"), R"(14|{"result":"200"})");
  const server::Json st = Stored();
  EXPECT_EQ(server::GameValue(st, server::kDiamond), 50);
  EXPECT_EQ(st["role"][6], "7;10002;1;1;0;1;0;0;0;0;0;0;0");
  EXPECT_EQ(st["role"][4], "5;10010;17;6;1;3;12;0;0;0;0;0;0");
}

TEST(TransferFreePeriod, SevenDaysFromTheOpeningFractionsCounting) {
  const auto opened = host::ParseDateTimeText("2016-03-01 00:00:00");
  ASSERT_TRUE(opened);
  const int64_t day = 86400000;
  struct Case {
    int64_t after;
    bool free;
  } cases[] = {{-day, true}, {6 * day, true}, {7 * day, true}, {7 * day + 1000, false}, {8 * day, false}};
  for (const Case& c : cases)
    EXPECT_EQ(server::TransferIsFree("2016-03-01 00:00:00.0", opened->Millis() + c.after), c.free) << c.after;
  EXPECT_FALSE(server::TransferIsFree("soon", 0).has_value());
}

}  // namespace
