// The local server with its database: one request over loopback that only
// reads ("ActivityIn") and one whose change to a player state is written
// before the reply leaves, on a late-game player (20 monsters).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/GameServer.h"
#include "server/SectionHandlers.h"

namespace {

struct StoreFixture {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ko-bench-store-" + std::to_string(getpid()));
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<httplib::Client> http;
  std::string uid;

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
    Post("SectionRegister", "name=bench&userID=" + uid + "&sectionID=1&roleID=12001");
    auto enter = Post("EnterSection", "userID=" + uid + "&sectionID=1&session=" + j["session"].get<std::string>());
    return enter.find("\"200\"") != std::string::npos;
  }
  std::string Post(const std::string& fn, const std::string& body) {
    auto res = http->Post("/quarnel/" + fn, body, "application/x-www-form-urlencoded");
    return res ? res->body : std::string();
  }
  ~StoreFixture() {
    http.reset();
    srv.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_StoreRead(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  for (auto _ : state) benchmark::DoNotOptimize(f.Post("ActivityIn", "userID=" + f.uid));
}
BENCHMARK(BM_StoreRead)->UseRealTime();

void BM_StoreWrite(benchmark::State& state) {
  StoreFixture f;
  if (!f.Start()) return state.SkipWithError("server did not start");
  for (auto _ : state) benchmark::DoNotOptimize(f.Post("BenchWrite", "userID=" + f.uid));
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

}  // namespace
