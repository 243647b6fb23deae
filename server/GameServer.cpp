#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "server/AccountHandlers.h"
#include "server/FormationHandlers.h"
#include "server/HubHandlers.h"
#include "server/SectionHandlers.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr size_t kMaxRecorded = 10000;
constexpr size_t kMaxLogLines = 2000;
constexpr size_t kMaxBodyBytes = 1u << 20;

std::string FunctionOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct GameServer::Http {
  httplib::Server svr;
};

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {
  state_ = std::make_unique<ServerState>(std::string(), options_.dataRoot + "/data/replies",
                                         [this](const std::string& line) { LogLocked(line); });
  if (options_.accountHandlers) {
    RegisterAccountHandlers(*this, options_);
    // Roles and player states per user and section (replacing the account side's minimal ones).
    auto sections = RegisterSectionHandlers(*this);
    RegisterHubHandlers(*this);
    RegisterFormationHandlers(*this, sections);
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
  std::lock_guard<std::mutex> startLock(mutex_);
  if (started_) return http_ && !stopping_;  // once per object
  started_ = true;
  http_ = std::make_unique<Http>();
  auto& svr = http_->svr;
  svr.set_payload_max_length(kMaxBodyBytes);
  svr.set_keep_alive_max_count(100000);
  // Bounds how long Stop waits for an idle kept-alive connection to notice.
  svr.set_keep_alive_timeout(1);
  svr.set_tcp_nodelay(true);
  // Address reuse for quick restarts, but never a shared port: a second
  // server on a port in use must fail to start.
  svr.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  svr.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    Outcome o = Process(FunctionOf(req.path), req.body);
    if (o.delayMs > 0 && !SleepUnlessStopping(o.delayMs)) o.kind = QueuedReply::Kind::Dropped;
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
    std::lock_guard<std::mutex> lock(mutex_);
    if (!http_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  http_->svr.stop();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  http_.reset();
}

bool GameServer::Running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return http_ && !stopping_;
}

bool GameServer::SleepUnlessStopping(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void GameServer::RegisterHandler(const std::string& function, Handler fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[function] = std::move(fn);
}

Handler GameServer::HandlerOf(const std::string& function) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = handlers_.find(function);
  return it == handlers_.end() ? Handler() : it->second;
}

void GameServer::QueueReply(const std::string& function, QueuedReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  queued_[function].push_back(std::move(reply));
}

std::vector<RecordedRequest> GameServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t GameServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

void GameServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

std::vector<std::string> GameServer::LogLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

GameServer::Outcome GameServer::Process(const std::string& function, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  Request request{function, {}, body};
  auto pairs = ParseForm(body);
  if (requests_.size() >= kMaxRecorded) requests_.erase(requests_.begin(), requests_.begin() + kMaxRecorded / 2);
  requests_.push_back(RecordedRequest{function, pairs ? *pairs : FormPairs{}, body, pairs.has_value()});

  Outcome o;
  if (!pairs) {
    // The body may hold a password: name the function only.
    LogLocked("malformed request body for \"" + function + "\" (" + std::to_string(body.size()) +
              " bytes): bad percent-encoding or a pair without '='");
    o.reply = state_->Result(function, kResultInvalidInput);
    return o;
  }
  request.params = std::move(*pairs);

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
    case QueuedReply::Kind::Normal:
      o.reply = Dispatch(request);
      break;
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

Reply GameServer::Dispatch(const Request& request) {
  auto h = handlers_.find(request.function);
  if (h != handlers_.end()) {
    try {
      return h->second(request, *state_);
    } catch (const std::exception& e) {
      LogLocked("handler for \"" + request.function + "\" failed: " + e.what());
      return state_->Result(request.function, kResultSystemError);
    }
  }
  if (auto r = state_->FromFile(request)) return *r;
  LogLocked("unknown server function \"" + request.function + "\"");
  return state_->Result(request.function, kResultFailure);
}

}  // namespace server
