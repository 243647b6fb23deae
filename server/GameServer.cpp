#include "server/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

#include "server/AccountHandlers.h"
#include "server/BattleHandlers.h"
#include "server/FormationHandlers.h"
#include "server/GrowthHandlers.h"
#include "server/MarketHandlers.h"
#include "server/FusionHandlers.h"
#include "server/EventHandlers.h"
#include "server/HubHandlers.h"
#include "server/ActivityHandlers.h"
#include "server/PurchaseHandlers.h"
#include "server/TowerEventHandlers.h"
#include "server/TowerDigHandlers.h"
#include "server/TowerHandlers.h"
#include "server/ItemHandlers.h"
#include "server/PvpHandlers.h"
#include "server/IdleHandlers.h"
#include "server/ShopHandlers.h"
#include "server/SectionHandlers.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr size_t kMaxRecorded = 10000;
constexpr size_t kMaxRecordedBytes = 8u << 20;
constexpr size_t kMaxLogLines = 2000;

// The budget that keeps a few slow or huge clients from starving the others
// (docs/protocol.md, "Limits"). A connection holds one pool thread for its
// whole life, so the pool grows to one thread per open connection up to
// kMaxConnections; further connections wait for a thread, and every
// connection gives its thread back after a bounded time: kKeepAliveIdleSeconds
// without a request, kReadTimeoutSeconds without a byte in the middle of one,
// or kKeepAliveRequests requests.
constexpr size_t kMaxConnections = 128;
// While connections wait for a thread, one that has held its thread this long
// is closed after its current reply: it reconnects and waits its turn, so
// that a crowd larger than the pool is served in turn rather than the first
// comers keeping their threads for their 1000 requests.
constexpr auto kCrowdedTurn = std::chrono::milliseconds(50);
constexpr size_t kKeepAliveRequests = 1000;
constexpr time_t kKeepAliveIdleSeconds = 1;
constexpr time_t kReadTimeoutSeconds = 2;
constexpr time_t kWriteTimeoutSeconds = 2;
constexpr size_t kMaxBodyBytes = 64u << 10;
constexpr size_t kMaxHeaders = 64;
constexpr int kListenBacklog = 256;
constexpr size_t kMaxFunctionName = 64;

// The function named by "<basePath>/<Function>", or "" when the path has
// another form (then the request gets 404).
std::string FunctionOf(const std::string& path, const std::string& basePath) {
  if (path.size() <= basePath.size() + 1 || path.compare(0, basePath.size(), basePath) != 0 ||
      path[basePath.size()] != '/')
    return {};
  std::string fn = path.substr(basePath.size() + 1);
  if (fn.size() > kMaxFunctionName) return {};
  for (char c : fn)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  return fn;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether "host[:port]" (or "[v6]:port") names this server: a loopback name
// and our port (none given means 80). DNS rebinding shows up here as a
// foreign name that happens to resolve to 127.0.0.1.
bool NamesUs(const std::string& authority, int ourPort) {
  std::string host, port;
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    std::string rest = authority.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
    port = rest.empty() ? "" : rest.substr(1);
  } else {
    size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    port = colon == std::string::npos ? "" : authority.substr(colon + 1);
  }
  host = Lower(host);
  if (host != "127.0.0.1" && host != "localhost" && host != "::1") return false;
  return (port.empty() ? std::string("80") : port) == std::to_string(ourPort);
}

// Why a request comes from another site, or "" when it does not.
std::string ForeignPeer(const httplib::Request& req, int ourPort) {
  if (req.has_header("Host") && !NamesUs(req.get_header_value("Host"), ourPort))
    return "Host \"" + req.get_header_value("Host") + "\"";
  if (req.has_header("Origin")) {
    // A browser names the page's site here; "null" (a sandboxed page, a file) is never ours.
    const std::string origin = req.get_header_value("Origin");
    const std::string scheme = "http://";
    if (Lower(origin.substr(0, scheme.size())) != scheme || !NamesUs(origin.substr(scheme.size()), ourPort))
      return "Origin \"" + origin + "\"";
  }
  return {};
}

// When the connection served by the calling pool thread began (set by the
// pool before it hands the thread a connection; a thread serves one pool).
thread_local std::chrono::steady_clock::time_point tConnectionBegan;

// The connection pool: a thread per connection, made when a connection finds
// none idle, up to the limit; after that connections wait in arrival order.
class ConnectionPool : public httplib::TaskQueue {
 public:
  explicit ConnectionPool(size_t maxThreads) : max_(maxThreads) {}

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(fn));
      if (jobs_.size() > idle_ && threads_.size() < max_) threads_.emplace_back([this] { Work(); });
      Count();
    }
    wake_.notify_one();
  }

  // Whether the connection the calling pool thread serves should end after
  // its current reply, for connections waiting for a thread.
  bool TurnOver() const {
    return crowded_.load(std::memory_order_relaxed) &&
           std::chrono::steady_clock::now() - tConnectionBegan >= kCrowdedTurn;
  }

  // Called by the listener once it has stopped accepting: the connections
  // still waiting are served (they see the server stopping and close).
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      Count();
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;
      std::function<void()> fn = std::move(jobs_.front());
      jobs_.pop_front();
      Count();
      lock.unlock();
      tConnectionBegan = std::chrono::steady_clock::now();
      fn();
      lock.lock();
    }
  }
  // Connections wait when there are more than idle threads to take them
  // (and no thread can be added); mutex_ is held.
  void Count() { crowded_.store(jobs_.size() > idle_ && threads_.size() >= max_, std::memory_order_relaxed); }

  const size_t max_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
  std::atomic<bool> crowded_{false};
};

void PlainStatus(httplib::Response& res, int status, const char* text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

const std::string& RecordedRequest::Header(const std::string& name) const {
  static const std::string empty;
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return empty;
}

struct GameServer::Http {
  httplib::Server svr;
  socket_t listener = INVALID_SOCKET;
  ConnectionPool* pool = nullptr;  // owned by svr, made before it accepts a connection
};

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {
  state_ = std::make_unique<ServerState>(std::string(), options_.dataRoot + "/data/replies",
                                         [this](const std::string& line) { LogLocked(line); });
  if (options_.clockMillis) state_->SetClock(options_.clockMillis);
  if (options_.accountHandlers) {
    RegisterAccountHandlers(*this, options_);
    RegisterSectionHandlers(*this);
    RegisterHubHandlers(*this);
    auto battles = RegisterBattleHandlers(*this);
    RegisterTowerHandlers(*this);
    RegisterTowerEventHandlers(*this);
    RegisterTowerDigHandlers(*this);
    RegisterFormationHandlers(*this);
    RegisterGrowthHandlers(*this);
    RegisterFusionHandlers(*this);
    RegisterIdleHandlers(*this);
    // The shops add their "BuyShop" types to this router.
    auto shops = RegisterShopHandlers(*this);
    RegisterPurchaseHandlers(*this);
    RegisterActivityHandlers(*this, options_.dataRoot);
    RegisterItemHandlers(*this, *shops, options_.dataRoot);
    RegisterMarketHandlers(*this);
    battles->pvp = RegisterPvpHandlers(*this, *shops);
    RegisterEventHandlers(*this);
  }
}

GameServer::~GameServer() { Stop(); }

void GameServer::LogLocked(const std::string& line) {
  if (log_.size() >= kMaxLogLines) log_.erase(log_.begin(), log_.begin() + kMaxLogLines / 2);
  log_.push_back(line);
  if (options_.logSink)
    options_.logSink(line);
  else
    std::fprintf(stderr, "[server] %s\n", line.c_str());
}

std::string GameServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + options_.basePath; }

bool GameServer::Start() {
  std::lock_guard<CombiningLock> startLock(mutex_);
  if (started_) return http_ && !stopping_;  // once per object
  started_ = true;
  if (registeredTwice_) return false;
  if (!state_->Open({options_.dataRoot, options_.databasePath, options_.seed, options_.passwordIterations,
                     options_.preparedPlayer}))
    return false;
  http_ = std::make_unique<Http>();
  auto& svr = http_->svr;
  svr.new_task_queue = [http = http_.get()] { return http->pool = new ConnectionPool(kMaxConnections); };
  svr.set_payload_max_length(kMaxBodyBytes);
  svr.set_keep_alive_max_count(kKeepAliveRequests);
  // Also bounds how long Stop waits for an idle kept-alive connection to notice.
  svr.set_keep_alive_timeout(kKeepAliveIdleSeconds);
  svr.set_read_timeout(kReadTimeoutSeconds, 0);
  svr.set_write_timeout(kWriteTimeoutSeconds, 0);
  svr.set_tcp_nodelay(true);
  // Address reuse for quick restarts, but never a shared port: a second
  // server on a port in use must fail to start.
  svr.set_socket_options([http = http_.get()](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    http->listener = sock;
  });
  // Before any route, for every method: pages of other sites that a browser
  // points at this port (a cross-site form post, a rebound DNS name) are refused.
  svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (req.headers.size() > kMaxHeaders) {
      PlainStatus(res, 431, "too many headers");
      return httplib::Server::HandlerResponse::Handled;
    }
    std::string foreign = ForeignPeer(req, port_);
    if (foreign.empty()) return httplib::Server::HandlerResponse::Unhandled;
    {
      std::lock_guard<CombiningLock> lock(mutex_);
      LogLocked("refused a request from another site: " + foreign);
    }
    PlainStatus(res, 403, "forbidden");
    return httplib::Server::HandlerResponse::Handled;
  });
  // The body is read here rather than by the library, so that one limit holds
  // whatever the content type (the library's own form parsing stops at 8 KiB).
  svr.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& content) {
    std::string function = FunctionOf(req.path, options_.basePath);
    std::string body;
    bool tooLarge = false;
    bool read = !req.is_multipart_form_data() && content([&](const char* data, size_t n) {
      if (body.size() + n > kMaxBodyBytes) return !(tooLarge = true);
      if (!function.empty()) body.append(data, n);
      return true;
    });
    if (!read) {
      // The library answers a declared length over the limit itself (413).
      if (tooLarge) res.status = 413;
      if (res.status != 413) res.status = 400;
      res.set_header("Connection", "close");
      res.set_content(res.status == 413 ? "request too large" : "bad request", "text/plain; charset=utf-8");
      return;
    }
    if (function.empty()) return PlainStatus(res, 404, "not found");
    HeaderPairs headers(req.headers.begin(), req.headers.end());
    Outcome o = Process(function, std::move(body), std::move(headers));
    if (o.delayMs > 0 && !SleepUnlessStopping(o.delayMs)) o.kind = QueuedReply::Kind::Dropped;
    if (http_->pool && http_->pool->TurnOver()) res.set_header("Connection", "close");
    switch (o.kind) {
      case QueuedReply::Kind::Dropped:
        // Promise a body and close the connection without it.
        res.set_content_provider(
            64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
      case QueuedReply::Kind::HttpStatus:
        res.status = std::atoi(o.text.c_str());
        res.set_content("unavailable", "text/plain; charset=utf-8");
        return;
      case QueuedReply::Kind::Raw:
        res.set_content(o.text, "text/plain; charset=utf-8");
        return;
      default:
        res.set_content(o.reply.Text(), "text/plain; charset=utf-8");
        return;
    }
  });

  int port = options_.port;
  if (port == 0) {
    port = svr.bind_to_any_port("127.0.0.1");
  } else if (!svr.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    LogLocked("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    http_.reset();
    return false;
  }
  // The library listens with a backlog of 5: clients that reconnect together
  // (each after its last kept-alive request) would lose their SYN and wait a
  // second for the retry. Linux takes a second listen() as a new backlog.
  if (http_->listener != INVALID_SOCKET) ::listen(http_->listener, kListenBacklog);
  port_ = port;
  state_->SetUrl(Url());
  thread_ = std::thread([this] { http_->svr.listen_after_bind(); });
  // stop() only takes effect once the accept loop runs.
  while (!http_->svr.is_running()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  LogLocked("listening on " + Url());
  return true;
}

void GameServer::Stop() {
  {
    std::lock_guard<CombiningLock> lock(mutex_);
    if (!http_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  http_->svr.stop();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<CombiningLock> lock(mutex_);
  http_.reset();
}

bool GameServer::Running() const {
  std::lock_guard<CombiningLock> lock(mutex_);
  return http_ && !stopping_;
}

bool GameServer::SleepUnlessStopping(int ms) {
  std::unique_lock<CombiningLock> lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

bool GameServer::UsePreparedPlayer(const std::string& name) {
  return WithState([&](ServerState& s) { return s.LoadPreparedPlayer(options_.dataRoot, name); });
}

void GameServer::RegisterHandler(const std::string& function, Handler fn) {
  std::lock_guard<CombiningLock> lock(mutex_);
  if (!handlers_.emplace(function, std::move(fn)).second) {
    LogLocked("\"" + function + "\" is registered twice; the server does not start");
    registeredTwice_ = true;
  }
}

bool GameServer::ReplaceHandler(const std::string& function, Handler fn) {
  std::lock_guard<CombiningLock> lock(mutex_);
  auto it = handlers_.find(function);
  if (it == handlers_.end()) return false;
  it->second = std::move(fn);
  return true;
}

void GameServer::SetSandboxChannel(std::string partnerId) {
  std::lock_guard<CombiningLock> lock(mutex_);
  options_.sandboxChannel = std::move(partnerId);
}

Handler GameServer::HandlerOf(const std::string& function) const {
  std::lock_guard<CombiningLock> lock(mutex_);
  auto it = handlers_.find(function);
  return it == handlers_.end() ? Handler() : it->second;
}

void GameServer::QueueReply(const std::string& function, QueuedReply reply) {
  std::lock_guard<CombiningLock> lock(mutex_);
  queued_[function].push_back(std::move(reply));
}

std::vector<RecordedRequest> GameServer::Requests() const {
  std::lock_guard<CombiningLock> lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

// Keeps the latest requests, within a count and a size, so that a server
// that runs for long (or is fed large bodies) does not grow without end.
void GameServer::Record(RecordedRequest r, RecordedRequest* evicted) {
  auto size = [](const RecordedRequest& q) {
    size_t n = q.rawBody.size() + q.function.size();
    for (const auto& [k, v] : q.headers) n += k.size() + v.size();
    return n;
  };
  recordedBytes_ += size(r);
  requests_.push_back(std::move(r));
  while (requests_.size() > kMaxRecorded || (recordedBytes_ > kMaxRecordedBytes && requests_.size() > 1)) {
    recordedBytes_ -= size(requests_.front());
    // The first one leaves through *evicted, to be freed after the lock is given back.
    if (evicted && evicted->function.empty()) *evicted = std::move(requests_.front());
    requests_.pop_front();
  }
}

size_t GameServer::RequestCount() const {
  std::lock_guard<CombiningLock> lock(mutex_);
  return requests_.size();
}

void GameServer::ClearRequests() {
  std::lock_guard<CombiningLock> lock(mutex_);
  requests_.clear();
  recordedBytes_ = 0;
}

std::vector<std::string> GameServer::LogLines() const {
  std::lock_guard<CombiningLock> lock(mutex_);
  return log_;
}

GameServer::Outcome GameServer::Process(const std::string& function, std::string body, HeaderPairs headers) {
  // What needs no shared state is done before taking the lock; the rest runs
  // under it, on this thread or on the one holding it (see CombiningLock).
  Request request{function, {}, body};
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, kSessionHeader)) {
      request.session = v;
      break;
    }
  auto pairs = ParseForm(body);
  RecordedRequest record{function, pairs ? *pairs : FormPairs{}, std::move(body), pairs.has_value(), std::move(headers)};
  if (pairs) request.params = std::move(*pairs);

  RecordedRequest evicted;  // freed after the lock is given back
  Outcome o;
  const bool wellFormed = pairs.has_value();
  const std::function<void()> work = [&] { o = ProcessLocked(request, wellFormed, std::move(record), &evicted); };
  mutex_.Run(work);
  return o;
}

GameServer::Outcome GameServer::ProcessLocked(const Request& request, bool wellFormed, RecordedRequest record,
                                              RecordedRequest* evicted) {
  const std::string& function = request.function;
  Record(std::move(record), evicted);
  Outcome o;
  if (!wellFormed) {
    // The body may hold a password: name the function only.
    LogLocked("malformed request body for \"" + function + "\" (" + std::to_string(request.rawBody.size()) +
              " bytes): bad percent-encoding or a pair without '='");
    o.reply = state_->Result(function, kResultInvalidInput);
    return o;
  }

  QueuedReply q;
  auto it = queued_.find(function);
  if (it != queued_.end() && !it->second.empty()) {
    q = std::move(it->second.front());
    it->second.pop_front();
  }
  o.kind = q.kind;
  o.text = q.text;
  o.delayMs = q.delayMs;
  switch (q.kind) {
    case QueuedReply::Kind::Normal: {
      // One instant for the whole request, the write at its end included.
      state_->PinNow(state_->NowMillis());
      bool threw = false;
      o.reply = Dispatch(request, &threw);
      if (threw)
        state_->DiscardRequest(request);  // a request that fails part-way changes nothing
      else if (!state_->FinishRequest(request))  // its changes are written before its reply leaves
        o.reply = state_->Result(function, kResultSystemError);
      state_->UnpinNow();
      break;
    }
    case QueuedReply::Kind::Code:
      o.reply = state_->Result(function, q.text);
      break;
    case QueuedReply::Kind::BrokenJson:
      o.reply = Reply{state_->IdFor(function), "{\"result\":\"200\","};
      break;
    case QueuedReply::Kind::StopService: {
      Json body = Json::object();
      body["msg"] = q.text;
      o.reply = Reply{kStopServiceId, body.dump()};
      break;
    }
    case QueuedReply::Kind::Raw:
    case QueuedReply::Kind::Dropped:
    case QueuedReply::Kind::HttpStatus:
      break;
  }
  return o;
}

Reply GameServer::Dispatch(const Request& request, bool* threw) {
  // Login and addUser come before any session; every other request that names
  // a user must carry that user's current one. A user id that names no
  // account is left to the function, which answers it with its own code.
  // The context is resolved once, before any handler runs; every rule of
  // the request sees the same account, section, instant and random source.
  RequestContext context(request, *state_, state_->NowMillis());
  if (request.function != "Login" && request.function != "addUser") {
    const Account* who = context.Who();
    if (who && !state_->SessionMatches(who->uid, request.session)) {
      LogLocked("refused \"" + request.function + "\" for user " + std::to_string(who->uid) +
                (request.session.empty() ? ": no session" : ": not the user's current session"));
      return state_->Result(request.function, kResultSessionTimeout);
    }
  }
  auto h = handlers_.find(request.function);
  if (h != handlers_.end()) {
    try {
      return h->second(context);
    } catch (const std::exception& e) {
      LogLocked("handler for \"" + request.function + "\" failed: " + e.what());
      *threw = true;
      return state_->Result(request.function, kResultSystemError);
    } catch (...) {
      LogLocked("handler for \"" + request.function + "\" failed");
      *threw = true;
      return state_->Result(request.function, kResultSystemError);
    }
  }
  if (auto r = state_->FromFile(request)) return *r;
  LogLocked("unknown server function \"" + request.function + "\"");
  return state_->Result(request.function, kResultFailure);
}

}  // namespace server
