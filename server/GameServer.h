#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/Message.h"
#include "server/RequestContext.h"
#include "server/ServerLock.h"
#include "server/ServerState.h"

namespace server {

struct ServerOptions {
  // Reply files are read from <dataRoot>/data/replies.
  std::string dataRoot = ".";
  // Loopback port; 0 picks a free one (see GameServer::Port).
  int port = 0;
  // Path prefix of the server's URL; a request posts to <prefix>/<Function>.
  std::string basePath = "/quarnel";
  // When set, a Login whose "clientV" differs gets 860 (version change).
  std::string clientVersion;
  // A partner id whose channel logins carrying a session of the client's
  // sandbox channel Login accepts (a local server paired with that sandbox);
  // "" accepts no channel login (840).
  std::string sandboxChannel;
  // Where log lines go besides the kept list; stderr when empty.
  std::function<void(const std::string&)> logSink;
  // Built-in account handlers (addUser, Login, SectionRegister, EnterSection).
  bool accountHandlers = true;
  std::string databasePath;  // "" keeps everything in memory
  // Seeds every random outcome of the server; 0 picks one from the system (logged).
  uint64_t seed = 0;
  // PBKDF2 rounds of new password records; tests and benchmarks may lower it.
  int passwordIterations = PasswordHash::kDefaultIterations;
  // A prepared player (data/players/<name>.json, name of a-z, 0-9, _) that
  // new roles start as; "" starts them from the EnterSection reply file.
  std::string preparedPlayer;
  // The server's clock in UTC milliseconds since the epoch (the idle
  // counters, the tower's stamina, events and collections, the black market's
  // rotation run on it); the system clock when empty.
  std::function<int64_t()> clockMillis;
};

// A test control: what to answer the next request of a function with.
struct QueuedReply {
  enum class Kind { Normal, Code, BrokenJson, StopService, Dropped, HttpStatus, Raw };
  Kind kind = Kind::Normal;
  std::string text;  // the code, the notice text, the status or the raw body
  int delayMs = 0;   // wait this long before answering

  static QueuedReply Code(std::string code) { return {Kind::Code, std::move(code), 0}; }
  static QueuedReply BrokenJson() { return {Kind::BrokenJson, {}, 0}; }
  static QueuedReply StopService(std::string msg) { return {Kind::StopService, std::move(msg), 0}; }
  static QueuedReply Dropped() { return {Kind::Dropped, {}, 0}; }
  static QueuedReply HttpStatus(int status) { return {Kind::HttpStatus, std::to_string(status), 0}; }
  static QueuedReply Raw(std::string body) { return {Kind::Raw, std::move(body), 0}; }
  // The normal answer, late.
  static QueuedReply Slow(int ms) { return {Kind::Normal, {}, ms}; }
  QueuedReply& After(int ms) {
    delayMs = ms;
    return *this;
  }
};

// HTTP header names and values in the order they came.
using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string function;
  FormPairs params;  // decoded; empty when the body was malformed
  std::string rawBody;
  bool wellFormed = true;
  HeaderPairs headers{};

  // First value of the header, names compared without case; "" when absent.
  const std::string& Header(const std::string& name) const;

  const std::string& Param(const std::string& key) const {
    static const std::string empty;
    for (const auto& [k, v] : params)
      if (k == key) return v;
    return empty;
  }
};

// A function's handler: answers the request its context resolves (see
// server/RequestContext.h).
using Handler = std::function<Reply(RequestContext&)>;

// The local game server: HTTP on 127.0.0.1, one thread for listening and one
// pool thread per open connection up to a fixed budget (see docs/protocol.md,
// "Limits"); all state behind one lock. Requests from another site (Host or
// Origin header) get 403. Each function is then answered, in this order of
// precedence, by a queued test reply; 802 when the request names a "userID"
// without that user's current session in X-Session-Token (not for Login and
// addUser); a registered handler; its reply file; otherwise
// "<id>|{"result":"800"}".
class GameServer {
 public:
  explicit GameServer(ServerOptions options = {});
  ~GameServer();  // stops
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and starts serving on its own thread; false (and a log line) when
  // the port cannot be bound. Once per object.
  bool Start();
  // Ends pending slow replies, closes the listener and joins the threads.
  void Stop();
  bool Running() const;
  int Port() const { return port_; }
  // "http://127.0.0.1:<port><basePath>"; what sections' AppServer point to.
  std::string Url() const;

  // Each function has exactly one handler: a second registration of a name
  // is refused with a log line, and the server then does not start.
  void RegisterHandler(const std::string& function, Handler fn);
  // A test control: answers the function with fn from now on, in place of
  // its one handler; false (nothing changes) when it has none.
  bool ReplaceHandler(const std::string& function, Handler fn);
  // The Login handler's channel option (ServerOptions::sandboxChannel) from now on.
  void SetSandboxChannel(std::string partnerId);
  // The handler registered for the function; empty when there is none.
  Handler HandlerOf(const std::string& function) const;
  // Answers queued per function are used first, in order.
  void QueueReply(const std::string& function, QueuedReply reply);

  // New roles from now on start as the prepared player
  // <dataRoot>/data/players/<name>.json; false (and a log line) when the
  // name or the file is unusable, the earlier choice staying.
  bool UsePreparedPlayer(const std::string& name);

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  void ClearRequests();
  std::vector<std::string> LogLines() const;

  // Runs fn(ServerState&) under the server's lock (tests seed and read
  // state); what it changes is saved like a request's changes.
  template <class F>
  auto WithState(F&& fn) {
    std::lock_guard<CombiningLock> lock(mutex_);
    struct SaveAtEnd {
      ServerState& s;
      ~SaveAtEnd() { s.Save(); }
    } save{*state_};
    return fn(*state_);
  }

 private:
  struct Http;
  struct Outcome {
    Reply reply;
    QueuedReply::Kind kind = QueuedReply::Kind::Normal;
    std::string text;
    int delayMs = 0;
  };

  Outcome Process(const std::string& function, std::string body, HeaderPairs headers);
  // The part of Process done under the lock.
  Outcome ProcessLocked(const Request& request, bool wellFormed, RecordedRequest record, RecordedRequest* evicted);
  // Keeps the request; the oldest one it pushes out goes to *evicted when
  // that is given (and still empty).
  void Record(RecordedRequest r, RecordedRequest* evicted = nullptr);
  // Runs the request's handler; `threw` says it failed part-way.
  Reply Dispatch(const Request& request, bool* threw);
  void LogLocked(const std::string& line);
  bool SleepUnlessStopping(int ms);

  ServerOptions options_;
  int port_ = 0;
  mutable CombiningLock mutex_;
  std::condition_variable_any wake_;
  bool stopping_ = false;
  bool started_ = false;
  std::unique_ptr<ServerState> state_;
  std::map<std::string, Handler> handlers_;
  bool registeredTwice_ = false;
  std::map<std::string, std::deque<QueuedReply>> queued_;
  std::deque<RecordedRequest> requests_;  // the latest, within a count and a size
  size_t recordedBytes_ = 0;
  std::vector<std::string> log_;
  std::unique_ptr<Http> http_;
  std::thread thread_;
};

}  // namespace server
