/*
 * Drives a running GameServer through a client and compares its raw replies, which read as a
 * function id, a bar and a JSON body. The fixture gives each of its tests a fresh server; tests
 * that need other options or a scratch data root build their own. Where the reply does not tell
 * enough, the tests look at the recorded requests, the log lines or the state reached through
 * WithState. Steps that act for an account first put the session from its Login reply into the
 * client's hooks.
 */
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/FormCodec.h"
#include "tests/net/NetTestSupport.h"

namespace {

using nettest::Client;
using server::GameServer;
using server::Json;
using server::QueuedReply;
using server::Reply;

server::ServerOptions Options(std::string root = KO_DATA_ROOT) {
  server::ServerOptions o;
  o.dataRoot = std::move(root);
  // Swallows the output to keep test runs quiet. The server keeps its lines as well, so LogHas can
  // still search them.
  o.logSink = [](const std::string&) {};
  return o;
}

std::string Enc(const std::string& v) { return server::PercentEncode(v); }

// The JSON part of a reply, or a discarded value.
Json Body(const std::string& reply) {
  // Only the first bar separates id and body, so a bar inside the JSON is kept: "4|{...}" splits
  // at index 1.
  size_t bar = reply.find('|');
  if (bar == std::string::npos) return Json(Json::value_t::discarded);
  // With exceptions turned off, text that is no JSON gives a discarded value, which a caller can
  // tell by is_object() being false.
  return Json::parse(reply.substr(bar + 1), nullptr, false);
}

bool LogHas(const GameServer& srv, const std::string& needle) {
  for (const auto& l : srv.LogLines())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

class GameServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a server that
    // did not start.
    ASSERT_TRUE(srv.Start());
    client.Hooks().url = srv.Url();  // the port is known once started
  }
  GameServer srv{Options()};
  // Declared after srv and therefore destroyed before it, so the server has no open client
  // connection to wait for when it goes. The URL stays empty until SetUp fills it in.
  Client client{""};
};

TEST_F(GameServerTest, RecordsEveryRequestWithItsParametersDecoded) {
  // Holds what could break a body: '&' and '=' would split the pairs, '%' and '+' could be misread
  // in decoding, and the Chinese characters take several bytes each.
  std::string nick = "魔王 a&b=c%d+e;f";
  client.Call("TowerIn", "userID=10001&name=" + Enc(nick) + "&empty=");
  auto reqs = srv.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].function, "TowerIn");
  EXPECT_TRUE(reqs[0].wellFormed);
  EXPECT_EQ(reqs[0].params, (server::FormPairs{{"userID", "10001"}, {"name", nick}, {"empty", ""}}));
  // The raw body keeps its escapes; only params holds the decoded text.
  EXPECT_EQ(reqs[0].rawBody, "userID=10001&name=" + Enc(nick) + "&empty=");
}

TEST_F(GameServerTest, UnknownAndMalformedRequestsGetFailureReplies) {
  // No handler and no reply file: failure 800 under the function's id, or "0".
  EXPECT_EQ(client.Call("InChapter", "userID=1"), "23|{\"result\":\"800\"}");
  EXPECT_EQ(client.Call("NoSuchThing", "userID=1"), "0|{\"result\":\"800\"}");
  EXPECT_TRUE(LogHas(srv, "unknown server function \"NoSuchThing\""));

  // Bad percent-encoding: 801 and a log line that does not repeat the body.
  EXPECT_EQ(client.Call("Login", "username=abcdef&password=s3cr%ZZet"), "4|{\"result\":\"801\"}");
  EXPECT_TRUE(LogHas(srv, "malformed request body for \"Login\""));
  // Looks for the part before the bad escape, which would show up whether the body was logged raw
  // or half decoded.
  EXPECT_FALSE(LogHas(srv, "s3cr"));
  // A body that cannot be decoded is still recorded, only flagged, and the server goes on running.
  EXPECT_FALSE(srv.Requests().back().wellFormed);
  EXPECT_TRUE(srv.Running());
}

TEST_F(GameServerTest, AccountsRegisterLogInAndEnterASection) {
  const std::string pw = "p&ss w0rd;";
  auto add = [&](const std::string& name, const std::string& password) {
    return client.Call("addUser", "username=" + Enc(name) + "&password=" + Enc(password));
  };
  auto login = [&](const std::string& name, const std::string& password) {
    return client.Call("Login", "username=" + Enc(name) + "&password=" + Enc(password) + "&clientV=2100&test=x");
  };
  EXPECT_EQ(add("demonlord", pw), "1|{\"result\":\"200\"}");
  EXPECT_EQ(add("demonlord", "another1"), "1|{\"result\":\"841\"}");
  // Names of 5 and of 15 characters are refused, while "demonlord" with 9 passed using the same
  // password, so both ends of the length range are covered.
  EXPECT_EQ(add("short", pw), "1|{\"result\":\"801\"}");
  EXPECT_EQ(add("fifteen_letters", pw), "1|{\"result\":\"801\"}");
  EXPECT_EQ(login("demonlord", "wrongpass"), "4|{\"result\":\"806\"}");
  EXPECT_EQ(login("nobody_here", pw), "4|{\"result\":\"807\"}");

  std::string reply = login("demonlord", pw);
  ASSERT_EQ(reply.substr(0, 2), "4|");
  Json j = Body(reply);
  ASSERT_TRUE(j.is_object()) << reply;
  EXPECT_EQ(j["result"], "200");
  std::string uid = j["uid"];
  std::string session = j["session"];
  client.Hooks().session = session;  // as the client's transport sends it after login
  EXPECT_FALSE(uid.empty());
  EXPECT_GE(session.size(), 16u);
  ASSERT_TRUE(j["notice"].is_array());
  EXPECT_EQ(j["notice"][0]["title"], "公告");
  // Section record: SectionID;SectionName;SectionStatus;ChatServer;AppServer;SectionDate;IsRegSec
  ASSERT_EQ(j["section"].size(), 1u);
  std::string section = j["section"][0];
  EXPECT_EQ(section, "1;本地;1;" + srv.Url() + ";" + srv.Url() + ";2016-03-01 00:00:00.0;1");

  auto enter = [&](const std::string& s) {
    return client.Call("EnterSection", "userID=" + uid + "&sectionID=1&session=" + Enc(s));
  };
  // The account has no role yet either, so 802 here shows that the session is checked before the
  // role.
  EXPECT_EQ(enter("stale"), "7|{\"result\":\"802\"}");
  EXPECT_EQ(enter(session), "7|{\"result\":\"865\"}");  // no role yet

  auto reg = [&](const std::string& id, const std::string& nick) {
    return client.Call("SectionRegister", "name=" + Enc(nick) + "&userID=" + id + "&sectionID=1&roleID=12001");
  };
  EXPECT_EQ(reg(uid, "a;b"), "5|{\"result\":\"10025\"}");  // would split the player record
  // The refused nickname must not have used up the account's one role in the section.
  EXPECT_EQ(reg(uid, "小魔王"), "5|{\"result\":\"200\"}");
  // The same account asking again gets 841, whereas another account asking for this nickname
  // further down gets 804.
  EXPECT_EQ(reg(uid, "小魔王"), "5|{\"result\":\"841\"}");  // one role per section

  Json state = Body(enter(session));
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["result"], "200");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test: the nickname is the first field of the record and ends at the ';'.
  EXPECT_EQ(state["game"].get<std::string>().rfind("小魔王;", 0), 0u);
  EXPECT_EQ(state["role"][0], "1;12001;1;1;0;1;0;1;0;0;0;0;0");
  EXPECT_EQ(state.begin().key(), "result");  // key order as in the file
  EXPECT_EQ(std::next(state.begin()).key(), "game");

  // A second account may not take the same nickname.
  ASSERT_EQ(add("seconduser", "password2"), "1|{\"result\":\"200\"}");
  Json second = Body(login("seconduser", "password2"));
  std::string uid2 = second["uid"];
  // The registration below acts for the second account, so the client has to carry that account's
  // session.
  client.Hooks().session = second["session"];
  EXPECT_EQ(reg(uid2, "小魔王"), "5|{\"result\":\"804\"}");
  // Back to the first account's session, so the refusal below comes from the newer login and not
  // from a session of someone else.
  client.Hooks().session = session;

  // A new login makes the previous session stale.
  login("demonlord", pw);
  EXPECT_EQ(enter(session), "7|{\"result\":\"802\"}");
}

TEST_F(GameServerTest, PasswordsAreStoredSaltedAndHashedAndNeverLogged) {
  const std::string pw = "same_secret";
  client.Call("addUser", "username=firstuser&password=" + pw);
  // Both accounts share one password on purpose: without a salt of their own their hashes would be
  // equal.
  client.Call("addUser", "username=otheruser&password=" + pw);
  client.Call("Login", "username=firstuser&password=" + pw + "&clientV=2100");
  srv.WithState([&](server::ServerState& s) {
    const server::Account* a = s.FindAccount("firstuser");
    const server::Account* b = s.FindAccount("otheruser");
    // A fatal assertion leaves only this lambda, but that is enough to keep the null pointers from
    // being used below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->password.hash.find(pw), std::string::npos);
    EXPECT_NE(a->password.salt, b->password.salt);
    EXPECT_NE(a->password.hash, b->password.hash);
    EXPECT_TRUE(a->password.Matches(pw));
  });
  EXPECT_FALSE(LogHas(srv, pw));
}

TEST(GameServerOptionsTest, LoginFromAnotherClientVersionGetsVersionChange) {
  auto o = Options();
  // Set explicitly so that the version check has a known value to compare clientV with; 2000 is
  // refused although name and password are right.
  o.clientVersion = "2100";
  GameServer srv(o);
  ASSERT_TRUE(srv.Start());
  Client client(srv.Url());
  client.Call("addUser", "username=demonlord&password=secret1");
  EXPECT_EQ(client.Call("Login", "username=demonlord&password=secret1&clientV=2000"), "4|{\"result\":\"860\"}");
  // The first 18 characters end with the comma after the result code; the rest carries the
  // session, which cannot be written down beforehand.
  EXPECT_EQ(client.Call("Login", "username=demonlord&password=secret1&clientV=2100").substr(0, 18),
            "4|{\"result\":\"200\",");
  // Channel logins cannot be verified here.
  EXPECT_EQ(client.Call("Login", "username=demonlord&password=&partnerID=1&sess=abc&clientV=2100"),
            "4|{\"result\":\"840\"}");
}

// Reply files in a scratch data root: placeholders, ids, and broken files.
TEST(GameServerFilesTest, ReplyFilesFillPlaceholdersFromRequestStateAndServer) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's files.
  fs::path root = fs::temp_directory_path() / ("ko_replies_" + std::to_string(::getpid()));
  fs::create_directories(root / "data/replies");
  auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server starts.
    std::ofstream(root / "data/replies" / (name + ".json")) << text;
  };
  write("ReplyProbe", R"({"id":"52","reply":{"result":"200","tower":"${state.tower}","who":"${param.userID}/${user.name}",
                      "url":"${server.url}","vit":"${state.vit}","missing":"[${param.nope}]"}})");
  // Functions no built-in handler answers: a name of our own, and one the
  // message table knows (whose id a file may leave out).
  write("ReplyBroken", R"({"id":"23","reply":{"result":"200",)");  // cut short
  write("InChapter", R"({"reply":{"result":"200"}})");           // no id: the built-in one

  {
  // The scratch root holds nothing but reply files, and the server must still start, register and
  // log in.
  GameServer srv(Options(root.string()));
  ASSERT_TRUE(srv.Start());
  Client client(srv.Url());
  client.Call("addUser", "username=demonlord&password=secret1");
  Json login = Body(client.Call("Login", "username=demonlord&password=secret1"));
  std::string uid = login["uid"];
  client.Hooks().session = login["session"];
  srv.WithState([&](server::ServerState& s) {
    // An object and a number, so the checks below can tell a value kept as it is from one turned
    // into text.
    s.SetState(std::stoll(uid), Json::parse(R"({"tower":{"floor":"3"},"vit":12})"));
  });

  std::string reply = client.Call("ReplyProbe", "userID=" + uid);
  ASSERT_EQ(reply.substr(0, 3), "52|");
  Json j = Body(reply);
  EXPECT_EQ(j["tower"], Json::parse(R"({"floor":"3"})"));  // a whole placeholder takes the value itself
  // Placeholders within longer text are replaced by their text, here two of them around a slash.
  EXPECT_EQ(j["who"], uid + "/demonlord");
  EXPECT_EQ(j["url"], srv.Url());
  EXPECT_EQ(j["vit"], 12);
  // A parameter that was not sent becomes empty text, leaving the string "[]", not an empty array.
  EXPECT_EQ(j["missing"], "[]");

  EXPECT_EQ(client.Call("ReplyBroken", "userID=" + uid), "0|{\"result\":\"851\"}");  // no id can be read
  EXPECT_TRUE(LogHas(srv, "reply file broken"));
  EXPECT_EQ(client.Call("InChapter", "userID=" + uid), "23|{\"result\":\"200\"}");
  }  // the client goes first, so the server has no idle connection to wait for
  // Comes after the inner scope, when the server that reads these files is gone.
  fs::remove_all(root);
}

TEST_F(GameServerTest, HandlersReplaceDefaultsAndTheirFailuresAreContained) {
  EXPECT_TRUE(srv.ReplaceHandler("Login", [](server::RequestContext& c) {
    return Reply{"4", "{\"result\":\"200\",\"who\":\"" + c.request.Param("username") + "\"}"};
  }));
  // The return type is spelled out because a lambda that only throws would be deduced as void. The
  // exception must end as 851 under the function's own id, with its message in the log.
  EXPECT_TRUE(srv.ReplaceHandler("TowerIn", [](server::RequestContext&) -> Reply { throw std::runtime_error("boom"); }));
  // Only functions the server knows can have their handler replaced.
  EXPECT_FALSE(srv.ReplaceHandler("NoSuchFunction", [](server::RequestContext& c) { return c.Result("200"); }));
  EXPECT_EQ(client.Call("Login", "username=x"), "4|{\"result\":\"200\",\"who\":\"x\"}");
  EXPECT_EQ(client.Call("TowerIn", "userID=1"), "30|{\"result\":\"851\"}");
  EXPECT_TRUE(LogHas(srv, "boom"));
}

TEST_F(GameServerTest, QueuedRepliesAreUsedOnceInOrderPerFunction) {
  srv.QueueReply("addUser", QueuedReply::Code("808"));
  srv.QueueReply("addUser", QueuedReply::StopService("维护中"));
  // Login gets its usual answer and takes nothing from the queue of addUser.
  EXPECT_EQ(client.Call("Login", "username=abcdefg&password=abcdefg"), "4|{\"result\":\"807\"}");
  EXPECT_EQ(client.Call("addUser", "username=abcdefg&password=abcdefg"), "1|{\"result\":\"808\"}");
  // A stop-service reply brings its own id, 70, instead of the 1 of addUser.
  EXPECT_EQ(client.Call("addUser", "username=abcdefg&password=abcdefg"), "70|{\"msg\":\"维护中\"}");
  EXPECT_EQ(client.Call("addUser", "username=abcdefg&password=abcdefg"), "1|{\"result\":\"200\"}");
  // A queued answer does not run the handler: only the last call created the account.
  EXPECT_EQ(client.Call("addUser", "username=abcdefg&password=abcdefg"), "1|{\"result\":\"841\"}");
}

TEST(GameServerLifecycleTest, PortInUseFailsToStartAndStopIsIdempotent) {
  GameServer first(Options());
  ASSERT_TRUE(first.Start());
  auto o = Options();
  // Taken from the running server, since its port is only known after Start.
  o.port = first.Port();
  GameServer second(o);
  EXPECT_FALSE(second.Start());
  // Stop has to be harmless on a server that never started, just as on one already stopped below.
  second.Stop();
  first.Stop();
  first.Stop();
  EXPECT_FALSE(first.Running());
}

}  // namespace
