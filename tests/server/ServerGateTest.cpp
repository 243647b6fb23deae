// What the local server lets in: sessions, other sites, sizes, paths and a
// budget of connections that slow clients cannot use up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/GameServer.h"
#include "server/Vocabulary.h"

namespace {

using server::GameServer;

server::ServerOptions Options() {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  return o;
}

bool LogHas(const GameServer& srv, const std::string& needle) {
  for (const auto& l : srv.LogLines())
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

struct Answer {
  int status = -1;  // -1: no answer at all
  std::string body;
};

class ServerGate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(srv.Start());
    srv.WithState([&](server::ServerState& s) {
      s.AddAccount("gateuser", "secret12", &uid);
      session = s.OpenSession(uid);
    });
  }
  std::string Port() const { return std::to_string(srv.Port()); }
  std::string User() const { return "userID=" + std::to_string(uid); }

  // Posts the body to the path with the given headers (the client adds
  // Host: 127.0.0.1:<port> unless one is given).
  Answer Post(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
    httplib::Client cli("127.0.0.1", srv.Port());
    cli.set_connection_timeout(2);
    cli.set_read_timeout(5);
    auto res = cli.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded; charset=utf-8");
    return res ? Answer{res->status, res->body} : Answer{};
  }
  Answer Call(const std::string& fn, const std::string& body, const httplib::Headers& headers = {}) {
    return Post("/quarnel/" + fn, body, headers);
  }

  GameServer srv{Options()};
  int64_t uid = 0;
  std::string session;
};

TEST_F(ServerGate, RequestsNamingAUserNeedThatUsersCurrentSession) {
  const std::string ok = R"(47|{"p1":"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0","hp":"","reward":"","result":"200"})";
  const std::string refused = R"(47|{"result":"802"})";
  std::string stale;
  srv.WithState([&](server::ServerState& s) {
    stale = session;
    session = s.OpenSession(uid);  // a second login: the first session stops counting
  });
  struct Case {
    const char* name;
    httplib::Headers headers;
    std::string reply;
  };
  const Case cases[] = {
      {"no header", {}, refused},
      {"empty token", {{server::kSessionHeader, ""}}, refused},
      {"wrong token", {{server::kSessionHeader, "not-a-session"}}, refused},
      {"the previous login's", {{server::kSessionHeader, stale}}, refused},
      {"current, name in any case", {{"x-session-token", session}}, ok},
  };
  for (const Case& c : cases) EXPECT_EQ(Call("AchieveIn", User(), c.headers).body, c.reply) << c.name;
  // The token is never written to the log.
  EXPECT_TRUE(LogHas(srv, "refused \"AchieveIn\" for user " + std::to_string(uid)));
  EXPECT_FALSE(LogHas(srv, session));
  EXPECT_FALSE(LogHas(srv, stale));

  // The header is recorded with the request.
  EXPECT_EQ(srv.Requests().back().Header("X-Session-Token"), session);
  EXPECT_EQ(srv.Requests().back().Header("host"), "127.0.0.1:" + Port());

  // A user of another account's session is refused; so is a session of
  // nobody. A user id naming no account is left to the function's own code.
  int64_t other = 0;
  srv.WithState([&](server::ServerState& s) { s.AddAccount("otheruser", "secret12", &other); });
  EXPECT_EQ(Call("AchieveIn", "userID=" + std::to_string(other), {{server::kSessionHeader, session}}).body, refused);
  EXPECT_EQ(Call("AchieveIn", "userID=424242").body, R"(47|{"result":"801"})");

  // Login and addUser come before any session.
  EXPECT_EQ(Call("addUser", "username=newplayer&password=secret12").body, R"(1|{"result":"200"})");
  EXPECT_EQ(Call("Login", "username=gateuser&password=secret12&clientV=1&test=0&userID=" + std::to_string(uid))
                .body.substr(0, 2),
            "4|");
  EXPECT_FALSE(LogHas(srv, "refused \"Login\""));

  // EnterSection checks its own "session" value as well as the header.
  std::string fresh;
  srv.WithState([&](server::ServerState& s) { fresh = s.OpenSession(uid); });
  const httplib::Headers current{{server::kSessionHeader, fresh}};
  EXPECT_EQ(Call("EnterSection", User() + "&sectionID=1&session=stale", current).body, R"(7|{"result":"802"})");
  EXPECT_EQ(Call("EnterSection", User() + "&sectionID=1&session=" + fresh, current).body, R"(7|{"result":"865"})");
  EXPECT_EQ(Call("EnterSection", User() + "&sectionID=1&session=" + fresh).body, R"(7|{"result":"802"})");

  // Test controls still answer first: a queued reply needs no session.
  srv.QueueReply("AchieveIn", server::QueuedReply::Code("851"));
  EXPECT_EQ(Call("AchieveIn", User()).body, R"(47|{"result":"851"})");
}

TEST_F(ServerGate, RequestsFromAnotherSiteAreRefused) {
  const std::string us = "127.0.0.1:" + Port();
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"our address", {{"Host", us}}, 200},
      {"localhost", {{"Host", "LOCALHOST:" + Port()}}, 200},
      {"a page of ours", {{"Origin", "http://" + us}}, 200},
      {"a rebound name", {{"Host", "evil.example:" + Port()}}, 403},
      {"loopback, another port", {{"Host", "127.0.0.1:1"}}, 403},
      {"loopback, no port", {{"Host", "127.0.0.1"}}, 403},
      {"a bad bracket", {{"Host", "[::1"}}, 403},
      {"a form on another site", {{"Origin", "http://evil.example"}}, 403},
      {"a sandboxed page", {{"Origin", "null"}}, 403},
      {"another scheme", {{"Origin", "https://" + us}}, 403},
      {"a name that only begins like ours", {{"Origin", "http://127.0.0.1:" + Port() + ".evil.example"}}, 403},
  };
  int n = 0;
  for (const Case& c : cases) {
    srv.ClearRequests();
    const std::string name = "crossuser" + std::to_string(n++);
    Answer a = Call("addUser", "username=" + name + "&password=secret12", c.headers);
    EXPECT_EQ(a.status, c.status) << c.name;
    // Refused before it reaches any function: nothing recorded, no account made.
    EXPECT_EQ(srv.Requests().empty(), c.status == 403) << c.name;
    EXPECT_EQ(srv.WithState([&](server::ServerState& s) { return s.FindAccount(name) != nullptr; }), c.status == 200)
        << c.name;
  }
  EXPECT_TRUE(LogHas(srv, "refused a request from another site: Origin \"http://evil.example\""));

  // Any method: a page reading the server from another site gets nothing either.
  httplib::Client cli("127.0.0.1", srv.Port());
  auto get = cli.Get("/quarnel/Login", {{"Host", "evil.example:" + Port()}});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 403);
}

TEST_F(ServerGate, SizesAndPathsAreAnsweredAsDocumented) {
  const std::string form = User() + "&pad=";
  const httplib::Headers auth{{server::kSessionHeader, session}};
  const std::string ok = R"(47|{"p1":"0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0","hp":"","reward":"","result":"200"})";
  // A form body above 8 KiB is read; up to 64 KiB in all.
  EXPECT_EQ(Call("AchieveIn", form + std::string(9 * 1024, 'x'), auth).body, ok);
  EXPECT_EQ(Call("AchieveIn", form + std::string((64 << 10) - form.size(), 'x'), auth).body, ok);
  EXPECT_EQ(Call("AchieveIn", form + std::string((64 << 10) - form.size() + 1, 'x'), auth).status, 413);

  // Without a declared length (chunked) the same limit holds.
  httplib::Client cli("127.0.0.1", srv.Port());
  auto chunked = [&](size_t total) {
    auto res = cli.Post(
        "/quarnel/AchieveIn", auth,
        [total](size_t offset, httplib::DataSink& sink) {
          if (offset >= total) {
            sink.done();
            return true;
          }
          std::string part = offset == 0 ? std::string("pad=") : std::string();
          part.append(std::min<size_t>(4096, total - offset) - part.size(), 'y');
          return sink.write(part.data(), part.size());
        },
        "application/x-www-form-urlencoded");
    return res ? res->status : -1;
  };
  const size_t before = srv.RequestCount();
  EXPECT_NE(chunked(100 << 10), 200);  // 413, or the connection closes while the client still sends
  EXPECT_EQ(srv.RequestCount(), before);
  EXPECT_EQ(chunked(1 << 10), 200);  // the same client goes on after a refusal

  // Only <base path>/<Function> names a function; every other path gets 404.
  for (const char* path : {"/quarnel/", "/quarnel", "/", "/other/AchieveIn", "/quarnel/a/AchieveIn",
                           "/quarnel/Achieve-In", "/quarnelAchieveIn"})
    EXPECT_EQ(Post(path, User(), auth).status, 404) << path;
  EXPECT_EQ(Post("/quarnel/" + std::string(65, 'A'), User(), auth).status, 404);
  // A well-formed name the server does not know is a function: 800 in the envelope.
  EXPECT_EQ(Post("/quarnel/" + std::string(64, 'A'), "", auth).body, R"(0|{"result":"800"})");
  auto get = cli.Get("/quarnel/AchieveIn");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 404);

  // The request line and each header line have the HTTP library's bound of 8 KiB.
  EXPECT_EQ(Post("/quarnel/AchieveIn?" + std::string(9000, 'q'), User(), auth).status, 414);
  EXPECT_EQ(Call("AchieveIn", User(), {{"X-Filler", std::string(9000, 'h')}}).status, 400);
  // Too many header lines.
  httplib::Headers many;
  for (int i = 0; i < 80; ++i) many.emplace("X-Filler-" + std::to_string(i), "1");
  EXPECT_EQ(Call("AchieveIn", User(), many).status, 431);
}

TEST_F(ServerGate, ConnectionsAndTheRequestRecordStayWithinTheirBudget) {
  const httplib::Headers auth{{server::kSessionHeader, session}};
  // A kept-alive connection serves 1000 requests; the 1000th reply closes it.
  httplib::Client cli("127.0.0.1", srv.Port());
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);  // no wait between the headers and the body
  for (int i = 1; i <= 1001; ++i) {
    auto res = cli.Post("/quarnel/AchieveIn", auth, User(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res && res->status == 200) << i;
    ASSERT_EQ(res->get_header_value("Connection") == "close", i == 1000) << i;
  }

  // Large bodies are not all kept: the record holds the newest within 8 MiB.
  srv.ClearRequests();
  const std::string big = User() + "&pad=" + std::string(60 << 10, 'z');
  for (int i = 0; i < 200; ++i) {
    auto res = cli.Post("/quarnel/AchieveIn", auth, big + "&n=" + std::to_string(i), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res && res->status == 200) << i;
  }
  auto reqs = srv.Requests();
  EXPECT_LT(reqs.size(), 200u);
  EXPECT_GT(reqs.size(), 100u);
  EXPECT_EQ(reqs.back().Param("n"), "199");
}

// A socket to the server that has sent `prefix` (perhaps nothing) and then waits.
int OpenSlow(int port, const std::string& prefix) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      (!prefix.empty() && ::send(fd, prefix.data(), prefix.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(prefix.size()))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closes the socket within the time (reads and drops what it sends).
bool ClosedByServer(int fd, int withinMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
  char buf[512];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return true;
    }
  }
  return false;
}

TEST_F(ServerGate, SlowAndIdleClientsDoNotStopOthersBeingAnswered) {
  // Silent sockets, requests stopped half-way through their headers, and
  // kept-alive connections gone quiet after one request: more of each than
  // the library's own pool has threads.
  std::vector<int> slow;
  for (int i = 0; i < 24; ++i) slow.push_back(OpenSlow(srv.Port(), ""));
  for (int i = 0; i < 24; ++i) slow.push_back(OpenSlow(srv.Port(), "POST /quarnel/AchieveIn HTTP/1.1\r\nHo"));
  for (int fd : slow) ASSERT_GE(fd, 0);
  std::vector<std::unique_ptr<httplib::Client>> idle;
  const httplib::Headers auth{{server::kSessionHeader, session}};
  for (int i = 0; i < 24; ++i) {
    idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", srv.Port()));
    idle.back()->set_keep_alive(true);
    auto res = idle.back()->Post("/quarnel/AchieveIn", auth, User(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res && res->status == 200);
  }

  // Fresh clients are answered at once; their own short time-outs would fail otherwise.
  for (int i = 0; i < 5; ++i) {
    httplib::Client cli("127.0.0.1", srv.Port());
    cli.set_connection_timeout(0, 500000);
    cli.set_read_timeout(0, 500000);
    auto res = cli.Post("/quarnel/AchieveIn", auth, User(), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << "client " << i << " not answered: " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
  }

  // The server gives up on the silent and the stalled ones after its time-outs.
  for (int fd : slow) {
    EXPECT_TRUE(ClosedByServer(fd, 10000));
    ::close(fd);
  }
  EXPECT_TRUE(srv.Running());
}

}  // namespace
