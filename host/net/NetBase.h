#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/net/NetHooks.h"

namespace host {

struct NetSettings {
  // Transport time-outs, in seconds: reaching the server, and the whole exchange.
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
  // https: check the server's certificate and name (leave on outside tests).
  bool verifyPeer = true;
  // Optional CA bundle file for https; empty uses the system store.
  std::string caFile;
  // Where to post when there are no hooks or they give no URL; empty = fail.
  std::string fallbackUrl;
  // Replies above this size count as a failed transport.
  size_t maxReplyBytes = 16u << 20;
};

// The HTTP sender. Send posts a server function with its query; the reply is
// delivered later, inside Pump, on the thread that calls Pump (the frame
// loop calls it once per frame). See docs/protocol.md for the wire format.
//
// Around each request, in order: GetServerUrl, GetGuide, (post),
// SetNextSendGuide - all inside Send. When the exchange ends, inside Pump and
// in completion order: SessionTimeout(reply), ShowStopServiceNotice(reply),
// then the callback named in Send with the one argument "<msgid>|<json>";
// or, when the transport failed, ShowServerError() and no callback.
class NetBase {
 public:
  NetBase(MethodRegistry& methods, Log& log, NetSettings settings = {});
  ~NetBase();  // drops every pending request without calling anything
  NetBase(const NetBase&) = delete;
  NetBase& operator=(const NetBase&) = delete;

  // May be null: then requests go to settings.fallbackUrl and no hooks run.
  void SetHooks(NetHooks* hooks) { hooks_ = hooks; }
  const NetSettings& Settings() const { return settings_; }

  // The header that carries the session token of NetHooks::SessionToken.
  static constexpr const char* kSessionHeader = "X-Session-Token";

  // Never blocks and never calls the callback itself.
  void Send(const std::string& function, const std::string& query, const std::string& callbackName);

  // Moves transfers on without blocking and delivers every exchange that has
  // ended. A nested call (from a callback) returns at once.
  void Pump();

  // Waits up to maxMillis for network activity (for loops that have nothing
  // else to do, such as tests and tools; the frame loop does not need it).
  void Wait(int maxMillis);

  // Waits up to maxMillis until every request on its way has ended, and
  // delivers nothing: the next Pump delivers them all at once. For loops on a
  // clock a test drives, so that the frames a reply takes do not depend on how
  // fast it came. Returns whether no request is still on its way.
  bool AwaitEnded(int maxMillis);

  // Requests sent whose outcome has not been delivered yet.
  size_t InFlight() const { return transfers_.size() + done_.size(); }

  // Forgets every pending request: no hooks, no callbacks (shutdown, sign-out).
  void CancelAll();

  // A device without a network: while offline every request sent fails as a
  // transport failure at the next Pump, without trying to connect. Requests
  // already on their way are not touched.
  void SetOffline(bool offline) { offline_ = offline; }
  bool Offline() const { return offline_; }

  struct Transfer;

 private:
  struct Outcome {
    std::unique_ptr<Transfer> transfer;
    bool ok = false;
  };

  void Fail(std::unique_ptr<Transfer> t, const std::string& why);
  // Moves transfers on without blocking; those that ended join done_.
  void Collect();
  void Finish(void* easy, int curlCode);
  void Deliver(Outcome& o);

  MethodRegistry& methods_;
  Log& log_;
  NetSettings settings_;
  NetHooks* hooks_ = nullptr;
  void* multi_ = nullptr;  // CURLM*, kept out of this header
  uint64_t nextSeq_ = 1;
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
  std::deque<Outcome> done_;
  bool pumping_ = false;
  bool offline_ = false;
};

}  // namespace host
