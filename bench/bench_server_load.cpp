// The local game server under load: many players on loopback at once, each
// with a role in a section, polling the hub's progress ("ActivityIn", "Mail",
// "AchieveIn") and writing the guide's progress ("SetLP") in one request of
// ten, over kept-alive connections with the session header, persistence on.
//
// The floor: in the same run, the same clients send the same requests to an
// echo server of the same HTTP library on loopback (kept-alive, TCP_NODELAY,
// a thread per connection, no game work). Whatever the machine is doing at
// the time weighs on both alike, so floor_ratio (the server's requests per
// second over the echo's) is the figure to compare between runs.
//
// Counters, the server's first and the echo's with the prefix echo_:
// req_per_s (all clients together), client_min and client_median (requests
// of the least-served and of the median client: nobody starved), latency
// percentiles in ms, cpu_us_per_req (process CPU, clients included, per
// request) and failed (no answer, a status other than 200, or a refused
// session).
//
// Argument: the number of clients (1 to 500). Each part runs 5 s;
// KO_LOAD_SECONDS (1 to 60) sets another duration.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/GameServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh folder for the run's database, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    char dir[] = "/tmp/ko_load_XXXXXX";
    if (mkdtemp(dir)) path_ = dir;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool Made() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The one place the benchmark's server is made (storage and other options go
// here): the server a person plays against, persistence on.
std::unique_ptr<server::GameServer> MakeServer(const TempFolder& folder) {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  o.databasePath = folder.File("server.db");
  // Registration is not what is measured; a low count keeps the set-up short.
  o.passwordIterations = 1000;
  o.seed = 1;
  return std::make_unique<server::GameServer>(std::move(o));
}

// The echo server's connections: a thread each, as the game server gives them
// (up to its budget), so that no client waits for a thread here.
class ThreadPerConnection : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back(std::move(fn));
  }
  void shutdown() override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& t : threads_) t.join();
    threads_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// Answers every POST with its own body.
class EchoServer {
 public:
  bool Start() {
    svr_.new_task_queue = [] { return new ThreadPerConnection; };
    svr_.set_tcp_nodelay(true);
    svr_.set_keep_alive_max_count(1000000);
    svr_.set_keep_alive_timeout(2);
    svr_.Post(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain; charset=utf-8");
    });
    svr_.set_socket_options([this](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listener_ = sock;
    });
    port_ = svr_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The library listens with a backlog of 5; clients connecting together
    // would lose their SYN and wait a second for the retry (the game server
    // does the same).
    if (listener_ != INVALID_SOCKET) ::listen(listener_, 256);
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return true;
  }
  ~EchoServer() {
    svr_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int Port() const { return port_; }

 private:
  httplib::Server svr_;
  std::thread thread_;
  socket_t listener_ = INVALID_SOCKET;
  int port_ = 0;
};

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

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Percentile(std::vector<uint32_t>& v, double q) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k] / 1000.0;
}

struct LoadFigures {
  double reqPerSec = 0;
  int64_t requests = 0, failed = 0;
  int64_t clientMin = 0, clientMedian = 0, clientMax = 0;
  double p50 = 0, p99 = 0, maxMs = 0;
  double cpuMicrosPerRequest = 0;
};

// Every player polls the port for the given time, each on its own thread and
// connection, all starting together.
LoadFigures RunLoad(int port, const std::vector<Player>& players, int64_t seconds) {
  std::vector<ClientTally> tallies(players.size());
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  const Clock::time_point begin = Clock::now() + std::chrono::milliseconds(100);
  const Clock::time_point end = begin + std::chrono::seconds(seconds);
  for (size_t i = 0; i < players.size(); ++i)
    threads.emplace_back(RunClient, port, std::cref(players[i]), std::cref(go), end, &tallies[i]);
  std::this_thread::sleep_until(begin);
  const double cpuBefore = ProcessCpuSeconds();
  go.store(true, std::memory_order_release);
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  const double cpu = ProcessCpuSeconds() - cpuBefore;

  LoadFigures f;
  std::vector<int64_t> counts;
  std::vector<uint32_t> all;
  for (auto& t : tallies) {
    f.requests += t.requests;
    f.failed += t.failed;
    counts.push_back(t.requests);
    all.insert(all.end(), t.micros.begin(), t.micros.end());
  }
  std::sort(counts.begin(), counts.end());
  if (!counts.empty()) {
    f.clientMin = counts.front();
    f.clientMedian = counts[counts.size() / 2];
    f.clientMax = counts.back();
  }
  f.reqPerSec = elapsed > 0 ? static_cast<double>(f.requests) / elapsed : 0;
  f.p50 = Percentile(all, 0.50);
  f.p99 = Percentile(all, 0.99);
  f.maxMs = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000.0;
  f.cpuMicrosPerRequest = f.requests > 0 ? cpu * 1e6 / static_cast<double>(f.requests) : 0;
  return f;
}

void Report(benchmark::State& state, const std::string& prefix, const LoadFigures& f) {
  state.counters[prefix + "req_per_s"] = f.reqPerSec;
  state.counters[prefix + "client_min"] = static_cast<double>(f.clientMin);
  state.counters[prefix + "client_median"] = static_cast<double>(f.clientMedian);
  state.counters[prefix + "p99_ms"] = f.p99;
  state.counters[prefix + "cpu_us_per_req"] = f.cpuMicrosPerRequest;
  state.counters[prefix + "failed"] = static_cast<double>(f.failed);
}

void BM_ServerLoad(benchmark::State& state) {
  const int clients = static_cast<int>(std::clamp<int64_t>(state.range(0), 1, 500));
  int64_t seconds = 5;
  if (const char* env = std::getenv("KO_LOAD_SECONDS")) seconds = std::atoll(env);
  seconds = std::clamp<int64_t>(seconds, 1, 60);

  TempFolder folder;
  if (!folder.Made()) return state.SkipWithError("no temporary folder for the database");
  auto srv = MakeServer(folder);
  if (!srv->Start()) return state.SkipWithError("local server did not start");
  std::vector<Player> players(static_cast<size_t>(clients));
  for (int i = 0; i < clients; ++i)
    if (!MakePlayer(srv->Port(), i, &players[static_cast<size_t>(i)]))
      return state.SkipWithError("a player could not be registered");

  LoadFigures echo, game;
  for (auto _ : state) {
    {
      EchoServer floor;
      if (!floor.Start()) return state.SkipWithError("echo server did not start");
      echo = RunLoad(floor.Port(), players, seconds);
    }
    game = RunLoad(srv->Port(), players, seconds);
  }
  srv->Stop();

  state.counters["clients"] = clients;
  Report(state, "", game);
  state.counters["client_max"] = static_cast<double>(game.clientMax);
  state.counters["p50_ms"] = game.p50;
  state.counters["max_ms"] = game.maxMs;
  Report(state, "echo_", echo);
  state.counters["floor_ratio"] = echo.reqPerSec > 0 ? game.reqPerSec / echo.reqPerSec : 0;
}
BENCHMARK(BM_ServerLoad)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
