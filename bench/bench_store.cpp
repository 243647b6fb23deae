// The local server with its database, over loopback with the player's
// session as the client sends it: one request that only reads
// ("ActivityIn"), one whose change to a player state is written before the
// reply leaves, on a late-game player (25 monsters), and the section entry of
// a player with 10,000 monsters.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/GameServer.h"
#include "server/RequestContext.h"
#include "server/SectionHandlers.h"

namespace {

struct StoreFixture {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ko-bench-store-" + std::to_string(getpid()));
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<httplib::Client> http;
  std::string uid;
  std::string session;  // sent with every request after the login, as the client does

  bool Start() {
    std::filesystem::remove_all(dir);
    server::ServerOptions so;
    so.dataRoot = KO_DATA_ROOT;
    so.logSink = [](const std::string&) {};
    so.databasePath = (dir / "server.db").string();
    so.passwordIterations = 1000;
    so.preparedPlayer = "late";
    so.seed = 1;
    srv = std::make_unique<server::GameServer>(so);
    // A write that always changes the state: the idle counter moves on.
    srv->RegisterHandler("BenchWrite", [](server::RequestContext& c) {
      server::Json* state = c.Player();
      if (!state) return c.Result("801");
      (*state)["run"] = (*state)["run"].get<int64_t>() + 1;
      return c.Result("200");
    });
    if (!srv->Start()) return false;
    http = std::make_unique<httplib::Client>("127.0.0.1", srv->Port());
    http->set_keep_alive(true);
    http->set_tcp_nodelay(true);
    Post("addUser", "username=benchstore&password=secret99");
    auto login = Post("Login", "username=benchstore&password=secret99&clientV=2100&test=");
    auto j = server::Json::parse(login.substr(login.find('|') + 1), nullptr, false);
    if (!j.is_object() || !j.contains("uid")) return false;
    uid = j["uid"];
    session = j["session"];
    Post("SectionRegister", "name=bench&userID=" + uid + "&sectionID=1&roleID=12001");
    auto enter = Post("EnterSection", "userID=" + uid + "&sectionID=1&session=" + session);
    return Succeeded(enter);
  }
  std::string Post(const std::string& fn, const std::string& body) {
    httplib::Headers auth;
    if (!session.empty()) auth.emplace(server::kSessionHeader, session);
    auto res = http->Post("/quarnel/" + fn, auth, body, "application/x-www-form-urlencoded");
    return res ? res->body : std::string();
  }
  static bool Succeeded(const std::string& reply) { return reply.find("\"result\":\"200\"") != std::string::npos; }
  ~StoreFixture() {
    http.reset();
    srv.reset();
    std::filesystem::remove_all(dir);
  }
};

// Times one function over HTTP; every answer must be a success (a refused
// request costs less than a served one and would flatter the figure).
void TimeFunction(benchmark::State& state, StoreFixture& f, const std::string& function, const std::string& body) {
  int64_t failed = 0;
  for (auto _ : state) failed += StoreFixture::Succeeded(f.Post(function, body)) ? 0 : 1;
  state.counters["failed"] = static_cast<double>(failed);
  if (failed > 0) state.SkipWithError((function + " was not answered with 200").c_str());
}

void BM_StoreRead(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  TimeFunction(state, f, "ActivityIn", "userID=" + f.uid);
}
BENCHMARK(BM_StoreRead)->UseRealTime();

void BM_StoreWrite(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  TimeFunction(state, f, "BenchWrite", "userID=" + f.uid);
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

// The late player with a roster grown to `monsters`; false when it has none.
bool GrowRoster(StoreFixture& f, int64_t monsters) {
  return f.srv->WithState([&](server::ServerState& s) {
    server::Json* player = s.Sections().Find(std::stoll(f.uid), 1);
    if (!player || !(*player)["role"].is_array()) return false;
    server::Json& roster = (*player)["role"];
    for (int64_t ucid = static_cast<int64_t>(roster.size()) + 1; ucid <= monsters; ++ucid)
      roster.push_back(std::to_string(ucid) + ";" + std::to_string(10001 + ucid % 200) + ";" +
                       std::to_string(1 + ucid % 30) + ";" + std::to_string(1 + ucid % 6) + ";1;" +
                       std::to_string(1 + ucid % 5) + ";" + std::to_string(ucid % 12) + ";0;0;0;0;0;0");
    return true;
  });
}

// The section entry of a player who has collected a great many monsters: the
// late player with a roster grown to the argument's count, all of it in the
// reply and its state written back when the entry's idle accrual changed it.
void BM_StoreEnterSection(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  if (!GrowRoster(f, state.range(0))) return state.SkipWithError("the player has no roster to grow");
  const std::string body = "userID=" + f.uid + "&sectionID=1&session=" + f.session;
  state.counters["reply_bytes"] = static_cast<double>(f.Post("EnterSection", body).size());
  TimeFunction(state, f, "EnterSection", body);
}
BENCHMARK(BM_StoreEnterSection)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same entry as the server spends on it, without the loopback and the
// client's reading of the reply: the handler under the server's lock and
// the write of what it changed (the clock moves on a second per entry, so
// the idle accrual changes the state every time, as on a live server).
void BM_EnterSectionOnServer(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  if (!GrowRoster(f, state.range(0))) return state.SkipWithError("the player has no roster to grow");
  const server::Handler enter = f.srv->HandlerOf("EnterSection");
  server::Request r;
  r.function = "EnterSection";
  r.params = {{"userID", f.uid}, {"sectionID", "1"}, {"session", f.session}};
  r.session = f.session;
  int64_t now = 1'798'300'000'000, failed = 0;
  for (auto _ : state) {
    now += 1000;
    failed += f.srv->WithState([&](server::ServerState& s) {
      s.PinNow(now);
      server::RequestContext ctx(r, s, now);
      const server::Reply reply = enter(ctx);
      const bool ok = s.FinishRequest(r);
      s.UnpinNow();
      return ok && StoreFixture::Succeeded(reply.json) ? 0 : 1;
    });
  }
  if (failed > 0) state.SkipWithError("EnterSection was not answered with 200");
}
BENCHMARK(BM_EnterSectionOnServer)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
