#pragma once
// A local server with its database in a folder of its own, on a clock the
// test sets, and players made directly in section 1: the fixture of the
// tests that hold the server's rules through its requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Logic/TowerRules.h"
#include "host/native/DateTime.h"
#include "server/GameServer.h"
#include "server/PlayerStates.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"

namespace server_test {

using server::Json;

// Gold, diamonds, medals and a paid charge to spend; a bag of 100; no card.
inline Json RichState() {
  return Json::parse(R"({"game":"Lord;1;500000;5000;0;60;0;0;0;0;10;100;5;0;50;100;0;0;100;0",
    "sudoku":{"default":"s1","s1":"1","s2":"","s3":""},
    "role":["1;12003;1;1;0;1;0;1;0;0;0;0;0"],"skill":"0",
    "prop":{"5001":1},"chapter":{"1":"313;0"},"gallery":"12003"})");
}

// The JSON of a reply ("<id>|<json>"); null when it has none.
inline Json Body(const std::string& reply) {
  const auto bar = reply.find('|');
  return bar == std::string::npos ? Json() : Json::parse(reply.substr(bar + 1), nullptr, false);
}

// A quiet server on a database in dir, on the test's clock.
inline server::ServerOptions PersistentOptions(const std::filesystem::path& dir,
                                               std::shared_ptr<std::atomic<int64_t>> clock) {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  o.passwordIterations = 1000;
  o.databasePath = (dir / "server.db").string();
  o.clockMillis = [c = std::move(clock)] { return c->load(); };
  return o;
}

class OnePlayerServer : public ::testing::Test {
 protected:
  OnePlayerServer() {
    dir = std::filesystem::temp_directory_path() /
          ("ko-one-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start();
  }
  ~OnePlayerServer() override {
    client.reset();
    srv.reset();
    std::filesystem::remove_all(dir);
  }
  void Start() {
    srv = std::make_unique<server::GameServer>(PersistentOptions(dir, now));
    ASSERT_TRUE(srv->Start());
    client = std::make_unique<nettest::Client>(srv->Url());
    client->Hooks().session = session;
  }
  // Stops the server and starts it again on the same database.
  void Restart() {
    client.reset();
    srv.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // A fresh player in section 1 holding `state`, entered.
  void NewPlayer(const std::string& name, Json state = RichState()) {
    srv->WithState([&](server::ServerState& s) {
      s.AddAccount(name, "secret12", &uid);
      session = s.OpenSession(uid);
      s.Sections().Put(uid, 1, std::move(state));
      return 0;
    });
    client->Hooks().session = session;
    u = "userID=" + std::to_string(uid);
    ASSERT_EQ(Result(client->Call("EnterSection", u + "&sectionID=1&session=" + session)), "200");
  }
  void At(int64_t y, int mo, int d, int h, int mi = 0, int sec = 0) {
    now->store(host::DateTimeValue::FromParts(y, mo, d, h, mi, sec)->Millis());
  }
  void Wait(int64_t seconds) { *now += seconds * 1000; }
  // The reply of a request of this player.
  std::string Call(const std::string& function, const std::string& params = "") {
    return client->Call(function, u + params);
  }
  static std::string Result(const std::string& reply) { return Body(reply).value("result", ""); }
  // Changes the player's state, progress and climb in place.
  void Edit(const std::function<void(server::ServerState&, Json&, server::HubProgress&, server::TowerProgress&)>& f) {
    srv->WithState([&](server::ServerState& s) {
      f(s, *s.Sections().Find(uid, 1), s.Hub().Of(uid), s.Towers().Of(uid, 1));
      return 0;
    });
  }
  Json Stored() {
    return srv->WithState([&](server::ServerState& s) { return *s.Sections().Find(uid, 1); });
  }
  // A re-entry as the client makes it: the section's state, then the tower's.
  struct Entry {
    Json state;
    Json tower;  // the TowerIn reply
    std::shared_ptr<game::TowerInfo> Record() const { return game::GetTowerInfo(server::TextOf(tower["tower"])); }
  };
  Entry Reenter() {
    Entry e;
    e.state = Body(client->Call("EnterSection", u + "&sectionID=1&session=" + session));
    e.tower = Body(client->Call("TowerIn", u));
    return e;
  }

  std::filesystem::path dir;
  std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(1'457'000'000'000);
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<nettest::Client> client;
  int64_t uid = 0;
  std::string session, u;
};

}  // namespace server_test
