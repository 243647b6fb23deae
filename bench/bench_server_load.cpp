// The local game server under load: many players on loopback at once, each
// with a role in a section, polling the hub's progress ("ActivityIn", "Mail",
// "AchieveIn") and writing the guide's progress ("SetLP") in one request of
// ten, over kept-alive connections with the session header.
//
// Counters: req_per_s (all clients together), per-client request counts
// (client_min must be above 0: nobody starved), latency percentiles in ms,
// and failed (no answer, a status other than 200, or a refused session).
//
// Arguments: clients, seconds (at most 60). KO_LOAD_SECONDS overrides the
// duration for a quick run.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/GameServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The one place the benchmark's server is made (storage and other options go here).
// A fresh database file per run: the figures are those of the server a
// person plays against, persistence on.
std::string FreshDatabase() {
  char dir[] = "/tmp/ko_load_XXXXXX";
  if (!mkdtemp(dir)) return {};
  return std::string(dir) + "/server.db";
}

std::unique_ptr<server::GameServer> MakeServer() {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  o.databasePath = FreshDatabase();
  // Registration is not what is measured; a low count keeps the set-up short.
  o.passwordIterations = 1000;
  return std::make_unique<server::GameServer>(std::move(o));
}

struct Player {
  std::string uid;
  std::string session;
};

std::string JsonField(const std::string& reply, const std::string& key) {
  const std::string needle = "\"" + key + "\":\"";
  size_t at = reply.find(needle);
  if (at == std::string::npos) return {};
  at += needle.size();
  return reply.substr(at, reply.find('"', at) - at);
}

// Registers, logs in, creates a role in section 1 and enters it, as the client does.
bool MakePlayer(int port, int index, Player* out) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_keep_alive(true);
  const char* form = "application/x-www-form-urlencoded; charset=utf-8";
  const std::string name = "loadpl" + std::to_string(1000 + index);  // 6 to 14 bytes up to 500 clients
  const std::string account = std::string("username=") + name + "&password=secret99";
  auto add = cli.Post("/quarnel/addUser", account, form);
  auto login = cli.Post("/quarnel/Login", account + "&clientV=1&test=0", form);
  if (!add || !login || JsonField(login->body, "result") != "200") return false;
  out->uid = JsonField(login->body, "uid");
  out->session = JsonField(login->body, "session");
  httplib::Headers auth{{server::kSessionHeader, out->session}};
  const std::string user = "userID=" + out->uid + "&sectionID=1";
  auto reg = cli.Post("/quarnel/SectionRegister", auth, user + "&name=" + name + "&roleID=12001", form);
  auto enter = cli.Post("/quarnel/EnterSection", auth, user + "&session=" + out->session, form);
  return reg && enter && JsonField(reg->body, "result") == "200" && JsonField(enter->body, "result") == "200";
}

struct ClientTally {
  int64_t requests = 0;
  int64_t failed = 0;
  std::vector<uint32_t> micros;
};

void RunClient(int port, const Player& p, const std::atomic<bool>& go, Clock::time_point end, ClientTally* t) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_keep_alive(true);
  cli.set_tcp_nodelay(true);  // as the client's transport: no wait between the headers and the body
  cli.set_connection_timeout(5);
  cli.set_read_timeout(5);
  const httplib::Headers auth{{server::kSessionHeader, p.session}};
  const char* form = "application/x-www-form-urlencoded; charset=utf-8";
  const std::string user = "userID=" + p.uid;
  const std::string bodies[] = {user, user + "&mailID=0&a=1", user};
  const char* paths[] = {"/quarnel/ActivityIn", "/quarnel/Mail", "/quarnel/AchieveIn"};
  t->micros.reserve(1 << 16);
  while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
  for (int64_t n = 0;; ++n) {
    const Clock::time_point start = Clock::now();
    if (start >= end) break;
    httplib::Result res = n % 10 == 9
                              ? cli.Post("/quarnel/SetLP", auth, user + "&guide=" + std::to_string(100 * (n % 20 + 1)), form)
                              : cli.Post(paths[n % 3], auth, bodies[n % 3], form);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    ++t->requests;
    t->micros.push_back(static_cast<uint32_t>(std::min<int64_t>(us, UINT32_MAX)));
    if (!res || res->status != 200 || res->body.find("\"802\"") != std::string::npos) ++t->failed;
  }
}

double Percentile(std::vector<uint32_t>& v, double q) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k] / 1000.0;
}

void BM_ServerLoad(benchmark::State& state) {
  const int clients = static_cast<int>(std::clamp<int64_t>(state.range(0), 1, 500));
  int64_t seconds = state.range(1);
  if (const char* env = std::getenv("KO_LOAD_SECONDS")) seconds = std::atoll(env);
  seconds = std::clamp<int64_t>(seconds, 1, 60);

  auto srv = MakeServer();
  if (!srv->Start()) {
    state.SkipWithError("local server did not start");
    return;
  }
  std::vector<Player> players(static_cast<size_t>(clients));
  for (int i = 0; i < clients; ++i)
    if (!MakePlayer(srv->Port(), i, &players[static_cast<size_t>(i)])) {
      state.SkipWithError("a player could not be registered");
      return;
    }

  std::vector<ClientTally> tallies(static_cast<size_t>(clients));
  double elapsed = 0;
  for (auto _ : state) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    const Clock::time_point begin = Clock::now() + std::chrono::milliseconds(100);
    const Clock::time_point end = begin + std::chrono::seconds(seconds);
    for (int i = 0; i < clients; ++i)
      threads.emplace_back(RunClient, srv->Port(), std::cref(players[static_cast<size_t>(i)]), std::cref(go), end,
                           &tallies[static_cast<size_t>(i)]);
    std::this_thread::sleep_until(begin);
    go.store(true, std::memory_order_release);
    for (auto& t : threads) t.join();
    elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  }
  srv->Stop();

  int64_t total = 0, failed = 0, minimum = INT64_MAX, maximum = 0;
  std::vector<uint32_t> all;
  for (auto& t : tallies) {
    total += t.requests;
    failed += t.failed;
    minimum = std::min(minimum, t.requests);
    maximum = std::max(maximum, t.requests);
    all.insert(all.end(), t.micros.begin(), t.micros.end());
  }
  state.counters["clients"] = clients;
  state.counters["seconds"] = static_cast<double>(seconds);
  state.counters["requests"] = static_cast<double>(total);
  state.counters["req_per_s"] = elapsed > 0 ? static_cast<double>(total) / elapsed : 0;
  state.counters["client_min"] = static_cast<double>(minimum);
  state.counters["client_max"] = static_cast<double>(maximum);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["p50_ms"] = Percentile(all, 0.50);
  state.counters["p99_ms"] = Percentile(all, 0.99);
  state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
}
BENCHMARK(BM_ServerLoad)->Args({50, 10})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
