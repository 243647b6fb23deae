// The local server's "Formation": what it accepts, and the squads coming
// back at the next "EnterSection".
#include <gtest/gtest.h>

#include "server/FormationHandlers.h"
#include "server/GameServer.h"
#include "server/SectionHandlers.h"
#include "tests/net/NetTestSupport.h"

namespace {

server::Json State() {
  return server::Json::parse(R"({"game":"Lord;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0",
    "sudoku":{"default":"s1","s1":"1","s2":"","s3":""},
    "role":["1;12003;1;1;0;1;0;1;0;0;0;0;0","2;10001;1;1;0;1;0;0;0;0;0;0;0","3;10002;1;1;0;1;0;0;0;0;0;0;0"],
    "chapter":{"1":"313;0"}})");
}

TEST(FormationServer, StoresOwnedSquadsAndHandsThemBackAtEntry) {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  server::GameServer srv(o);
  auto* sections = srv.WithState([](server::ServerState& s) { return &s.Sections(); });
  ASSERT_TRUE(srv.Start());
  int64_t uid = 0;
  std::string session;
  srv.WithState([&](server::ServerState& s) {
    s.AddAccount("squadplayer", "secret12", &uid);
    session = s.OpenSession(uid);
    sections->Put(uid, 1, State());
    return 0;
  });
  nettest::Client client(srv.Url());
  client.Hooks().session = session;  // sent as the X-Session-Token header
  const std::string u = "userID=" + std::to_string(uid);
  const std::string ok = R"(8|{"result":"200"})", bad = R"(8|{"result":"801"})";

  // Before entering a section there is no state to put the squads in.
  EXPECT_EQ(client.Call("Formation", u + "&default=s1&s1=1&s2=&s3="), R"(8|{"result":"865"})");
  const std::string enter = client.Call("EnterSection", u + "&sectionID=1&session=" + session);
  ASSERT_NE(enter.find(R"("sudoku":{"default":"s1","s1":"1","s2":"","s3":""})"), std::string::npos) << enter;

  struct Case {
    std::string query;
    std::string reply;
  };
  std::string big;
  for (int i = 0; i < 21; ++i) big += "2;";
  const Case cases[] = {
      {"userID=424242&default=s1&s1=1&s2=&s3=", bad},  // unknown user
      {u + "&default=s4&s1=1&s2=&s3=", bad},           // no such squad
      {u + "&default=s1&s1=1;9&s2=&s3=", bad},         // a monster the player does not own
      {u + "&default=s1&s1=1;1&s2=&s3=", bad},         // twice in one squad
      {u + "&default=s1&s1=1;x&s2=&s3=", bad},
      {u + "&default=s1&s1=" + big + "&s2=&s3=", bad}, // more than 20 places
      {u + "&default=s2&s1=2;1&s2=3;1&s3=", ok},       // one monster may stand in several squads
  };
  for (const Case& c : cases) EXPECT_EQ(client.Call("Formation", c.query), c.reply) << c.query;

  const std::string again = client.Call("EnterSection", u + "&sectionID=1&session=" + session);
  EXPECT_NE(again.find(R"("sudoku":{"default":"s2","s1":"2;1","s2":"3;1","s3":""})"), std::string::npos) << again;
  // The rest of the state is untouched.
  EXPECT_NE(again.find(R"("chapter":{"1":"313;0"})"), std::string::npos) << again;
}

}  // namespace
