// The one request context: every function acts on the section the player
// entered last (kept across restarts), counts time on the server's one clock
// and draws from the server's one seeded source.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "server/GameServer.h"
#include "server/HubHandlers.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"
#include "tests/server/OnePlayerServer.h"

namespace {

using server::Json;
using server_test::Body;
namespace fs = std::filesystem;

constexpr int64_t kMarch3 = 1456963200000;   // 2016-03-03 00:00 UTC, the section's third day
constexpr int64_t kMarch10 = 1457611200000;  // 2016-03-10 12:00 UTC
constexpr int64_t kDay = 86'400'000;

// A server (prepared player "mid", a test clock) and one player on it.
class Rig {
 public:
  explicit Rig(uint64_t seed = 1, std::string db = "") {
    options_.dataRoot = KO_DATA_ROOT;
    options_.logSink = [](const std::string&) {};
    options_.passwordIterations = 1000;
    options_.preparedPlayer = "mid";
    options_.seed = seed;
    options_.databasePath = std::move(db);
    options_.clockMillis = [clock = clock_, step = step_] { return clock->fetch_add(step->load()); };
    Start();
  }

  void Start() {
    srv_ = std::make_unique<server::GameServer>(options_);
    EXPECT_TRUE(srv_->Start());
    client_ = std::make_unique<nettest::Client>(srv_->Url());
    client_->Hooks().session = session_;
  }
  // A stop and a start on the same database; the client keeps its session.
  void Restart() {
    client_.reset();
    srv_.reset();
    Start();
  }

  // A new account, logged in, with a role in each of the sections.
  void NewPlayer(const std::string& name, std::initializer_list<int> sections) {
    ASSERT_EQ(client_->Call("addUser", "username=" + name + "&password=secret99"), "1|{\"result\":\"200\"}");
    Json login = Body(client_->Call("Login", "username=" + name + "&password=secret99&clientV=2100"));
    ASSERT_EQ(login.value("result", ""), "200");
    uid_ = login["uid"];
    session_ = login["session"];
    client_->Hooks().session = session_;
    for (int s : sections)
      ASSERT_EQ(Call("SectionRegister", "name=" + name.substr(0, 6) + std::to_string(s) + "&sectionID=" +
                                            std::to_string(s) + "&roleID=12003"),
                "5|{\"result\":\"200\"}");
  }
  std::string Enter(int section) { return Call("EnterSection", "sectionID=" + std::to_string(section) + "&session=" + session_); }
  // The function's reply to the player's request.
  std::string Call(const std::string& fn, const std::string& query = "") {
    return client_->Call(fn, "userID=" + uid_ + (query.empty() ? "" : "&" + query));
  }
  Json State(int section) {
    return srv_->WithState([&](server::ServerState& s) {
      const Json* j = s.Sections().Peek(std::stoll(uid_), section);
      return j ? *j : Json();
    });
  }
  template <class F>
  auto With(F&& f) {
    return srv_->WithState([&](server::ServerState& s) { return f(s, std::stoll(uid_)); });
  }
  void SetClock(int64_t ms) { clock_->store(ms); }
  // Every read of the clock moves it on by `step` ms (a busy server's clock).
  void RunClock(int64_t step) { step_->store(step); }
  server::GameServer& Server() { return *srv_; }

 private:
  std::shared_ptr<std::atomic<int64_t>> clock_ = std::make_shared<std::atomic<int64_t>>(kMarch3);
  std::shared_ptr<std::atomic<int64_t>> step_ = std::make_shared<std::atomic<int64_t>>(0);
  server::ServerOptions options_;
  std::unique_ptr<server::GameServer> srv_;
  std::unique_ptr<nettest::Client> client_;
  std::string uid_, session_;
};

TEST(RequestContext, AFightPaysIntoTheSectionEnteredLast) {
  Rig rig;
  rig.NewPlayer("twoworlds", {1, 2});
  ASSERT_NE(rig.Enter(2).find("\"result\":\"200\""), std::string::npos);
  const Json first = rig.State(1), second = rig.State(2);
  Json fight = Body(rig.Call("oneFight", "warID=111"));
  ASSERT_EQ(fight.value("result", ""), "200");
  ASSERT_EQ(fight["fight"].value("resultCode", ""), "0") << "the prepared squad wins the first stage";
  EXPECT_EQ(rig.State(1), first) << "the section not entered is untouched";
  EXPECT_GT(server::GameValue(rig.State(2), server::kGold), server::GameValue(second, server::kGold));
}

TEST(RequestContext, TheSectionEnteredLastOutlivesARestart) {
  const fs::path dir = fs::temp_directory_path() / ("ko-context-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    Rig rig(1, (dir / "server.db").string());
    rig.NewPlayer("stayer01", {1, 2});
    ASSERT_NE(rig.Enter(2).find("\"result\":\"200\""), std::string::npos);
    const std::string squads = "default=s1&s1=2;3&s2=&s3=";
    ASSERT_EQ(rig.Call("Formation", squads), "8|{\"result\":\"200\"}");
    rig.Restart();
    // Still logged in: the squads go into the section entered before the restart.
    EXPECT_EQ(rig.Call("Formation", "default=s2&s1=2;3&s2=4&s3="), "8|{\"result\":\"200\"}");
    EXPECT_EQ(rig.State(2)["sudoku"].value("default", ""), "s2");
    EXPECT_EQ(rig.State(1)["sudoku"].value("default", ""), "s1");
  }
  fs::remove_all(dir);
}

TEST(RequestContext, TheMonthCardAndTheFreeTransferCountOnTheServersClock) {
  Rig rig;
  rig.NewPlayer("clocked1", {1});
  rig.Enter(1);
  // In the section's first week a transfer is free, whatever the diamonds.
  rig.With([](server::ServerState& s, int64_t uid) {
    server::SetGameValue(*s.Sections().Find(uid, 1), server::kDiamond, 0);
    s.Hub().Of(uid).card = "20160305,20160403,";
  });
  EXPECT_EQ(Body(rig.Call("Transfer", "aID=2&bID=3")).value("result", ""), "200");
  rig.SetClock(kMarch3 + 8 * kDay);
  EXPECT_EQ(Body(rig.Call("Transfer", "aID=3&bID=2")).value("result", ""), "811");

  // A card's daily reward, once a day, on every day the card is held.
  rig.SetClock(kMarch10);
  EXPECT_EQ(Body(rig.Call("GetMonthCard")).value("result", ""), "200");
  EXPECT_NE(Body(rig.Call("GetMonthCard")).value("result", ""), "200");
  rig.SetClock(kMarch10 + kDay);
  EXPECT_EQ(Body(rig.Call("GetMonthCard")).value("result", ""), "200");
}

// What the random outcomes of a short session were: two fights and ten explores.
std::string Outcomes(uint64_t seed) {
  Rig rig(seed);
  rig.NewPlayer("drawer01", {1});
  rig.Enter(1);
  std::string out;
  for (int i = 0; i < 2; ++i) out += Body(rig.Call("oneFight", "warID=111"))["fight"].dump() + "\n";
  rig.With([](server::ServerState& s, int64_t uid) { s.Towers().Of(uid, 1).voucher = 1; });
  const Json explore = Body(rig.Call("TowerExplore", "floor=1&num=10"));
  out += explore.value("id", Json()).dump() + explore.value("num", Json()).dump();
  return out;
}

TEST(RequestContext, OneSeedSeedsEveryDraw) {
  const std::string one = Outcomes(1);
  EXPECT_EQ(Outcomes(1), one) << "the same seed replays the same fights and finds";
  EXPECT_NE(Outcomes(2), one) << "another seed plays other fights and finds";
}

}  // namespace

// A request is one instant and one outcome: every rule of it reads the same
// time however long it runs, and one that fails part-way (its handler
// throws after changing the player) leaves memory and the file as before.
TEST(RequestContext, ARequestSeesOneInstantAndOneThatFailsPartWayChangesNothing) {
  const fs::path dir = fs::temp_directory_path() / ("ko_ctx_fail_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Rig rig(1, (dir / "game.db").string());
    rig.NewPlayer("halfway1", {1});
    rig.Enter(1);
    rig.RunClock(1000);
    int64_t first = 0, second = 0, context = 0;
    ASSERT_TRUE(rig.Server().ReplaceHandler("GetMonthCard", [&](server::RequestContext& c) {
      context = c.nowMillis;
      first = c.state.NowMillis();
      second = c.state.NowMillis();
      return c.Result("200");
    }));
    rig.Call("GetMonthCard");
    EXPECT_EQ(first, context);
    EXPECT_EQ(second, context);
    rig.RunClock(0);

    const Json before = rig.State(1);
    const auto mailsBefore = rig.With([](server::ServerState& s, int64_t uid) { return s.Hub().Of(uid).mails.size(); });
    ASSERT_TRUE(rig.Server().ReplaceHandler("GetMonthCard", [](server::RequestContext& c) -> server::Reply {
      server::SetGameValue(*c.Player(), server::kDiamond, 999999);
      c.state.Hub().Of(c.Uid()).mails.emplace_back("77", "lost");
      throw std::runtime_error("part-way");
    }));
    EXPECT_EQ(Body(rig.Call("GetMonthCard")).value("result", ""), "851");
    EXPECT_EQ(rig.State(1), before);
    EXPECT_EQ(rig.With([](server::ServerState& s, int64_t uid) { return s.Hub().Of(uid).mails.size(); }), mailsBefore);
    // The next request writes only its own changes.
    EXPECT_EQ(Body(rig.Call("ActivityIn")).value("result", ""), "200");
    rig.Restart();
    EXPECT_EQ(rig.State(1), before);
  }
  fs::remove_all(dir);
}
