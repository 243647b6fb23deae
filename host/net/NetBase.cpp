#include "host/net/NetBase.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

// The pre-request callback (below) is what keeps a request from being sent twice.
#if !CURL_AT_LEAST_VERSION(7, 80, 0)
#error "libcurl 7.80 or later is needed (CURLOPT_PREREQFUNCTION)"
#endif

namespace host {

struct NetBase::Transfer {
  uint64_t seq = 0;
  std::string function;
  std::string callback;
  std::string body;
  std::string reply;
  size_t maxReply = 0;
  bool overflow = false;
  int attempts = 0;            // times libcurl was about to send this request
  bool resendRefused = false;  // it tried to send it again
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

size_t WriteReply(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<NetBase::Transfer*>(user);
  size_t n = size * count;
  if (t->reply.size() + n > t->maxReply) {
    t->overflow = true;
    return 0;  // aborts the transfer
  }
  t->reply.append(data, n);
  return n;
}

// libcurl sends a request again, on a new connection, when the kept-alive
// connection it reused dies before the first byte of the reply. For our
// requests that is never safe: the server may have acted already (a purchase
// made twice while the client counts one). The pre-request callback runs once
// for every attempt to send, so a second call is that resend, and refusing it
// ends the transfer as a failed transport. This keeps the connection pool;
// a fresh connection per request (CURLOPT_FRESH_CONNECT with FORBID_REUSE)
// would avoid the resend too, but costs a TCP and a TLS handshake on every
// request. The price: a kept connection that the server closed just as the
// request went out also fails instead of being retried, since the client
// cannot tell it from one that died after the server acted.
int OnPreRequest(void* user, char*, char*, int, int) {
  auto* t = static_cast<NetBase::Transfer*>(user);
  if (t->attempts++ == 0) return CURL_PREREQFUNC_OK;
  t->resendRefused = true;
  return CURL_PREREQFUNC_ABORT;
}

// Function names become one path segment; anything but a plain word is refused
// so that a name can never reach another path on the server.
bool IsFunctionName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The reply must begin with a decimal message id, alone or before the first '|'.
bool IsEnvelope(const std::string& reply) {
  size_t bar = reply.find('|');
  size_t end = bar == std::string::npos ? reply.size() : bar;
  if (end == 0 || end > 9) return false;
  for (size_t i = 0; i < end; ++i)
    if (reply[i] < '0' || reply[i] > '9') return false;
  return true;
}

long Millis(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

NetBase::NetBase(MethodRegistry& methods, Log& log, NetSettings settings)
    : methods_(methods), log_(log), settings_(std::move(settings)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);  // reference-counted by the library
  multi_ = curl_multi_init();
  if (!multi_) log_.Error("net: cannot start the HTTP transport");
}

NetBase::~NetBase() {
  CancelAll();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

void NetBase::Send(const std::string& function, const std::string& query, const std::string& callbackName) {
  std::string url;
  std::string marker;
  std::string session;
  if (hooks_) {
    url = hooks_->GetServerUrl(function);
    marker = hooks_->GetGuide(function);
    session = hooks_->SessionToken(function);
  }
  if (url.empty()) url = settings_.fallbackUrl;

  auto t = std::make_unique<Transfer>();
  t->seq = nextSeq_++;
  t->function = function;
  t->callback = callbackName;
  t->body = query + marker;
  t->maxReply = settings_.maxReplyBytes;

  if (!IsFunctionName(function)) {
    Fail(std::move(t), "not a server function name");
  } else if (url.empty()) {
    Fail(std::move(t), "no server URL");
  } else if (offline_) {
    Fail(std::move(t), "no network");
  } else if (!multi_ || !(t->easy = curl_easy_init())) {
    Fail(std::move(t), "cannot start a transfer");
  } else {
    std::string target = url;
    if (target.back() != '/') target += '/';
    target += function;
    CURL* e = t->easy;
    t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    t->headers = curl_slist_append(t->headers, "Accept: text/plain");
    t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
    if (!session.empty() && session.find_first_of("\r\n") == std::string::npos)
      t->headers = curl_slist_append(t->headers, (std::string(kSessionHeader) + ": " + session).c_str());
    curl_easy_setopt(e, CURLOPT_URL, target.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnPreRequest);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(settings_.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(settings_.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, settings_.verifyPeer ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, settings_.verifyPeer ? 2L : 0L);
    if (!settings_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
      Fail(std::move(t), "cannot queue the transfer");
    } else {
      transfers_[e] = std::move(t);
    }
  }

  if (hooks_) hooks_->SetNextSendGuide(function);
}

void NetBase::Fail(std::unique_ptr<Transfer> t, const std::string& why) {
  log_.Warning("net: " + t->function + " failed: " + why);
  Outcome o;
  o.transfer = std::move(t);
  o.ok = false;
  done_.push_back(std::move(o));
}

void NetBase::Finish(void* easy, int curlCode) {
  auto it = transfers_.find(easy);
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> t = std::move(it->second);
  transfers_.erase(it);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);

  // Each reason is made before the transfer is handed over: the order in which
  // a call's arguments are evaluated is unspecified.
  if (t->overflow) {
    std::string why = "reply larger than " + std::to_string(t->maxReply) + " bytes";
    return Fail(std::move(t), why);
  }
  if (t->resendRefused) return Fail(std::move(t), "the connection closed after the request was sent; not sent again");
  if (curlCode != CURLE_OK) {
    std::string why = t->error[0] ? std::string(t->error) : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    return Fail(std::move(t), why);
  }
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return Fail(std::move(t), "HTTP status " + std::to_string(status));
  if (!IsEnvelope(t->reply)) return Fail(std::move(t), "reply is not \"<id>|<json>\"");
  Outcome o;
  o.transfer = std::move(t);
  o.ok = true;
  done_.push_back(std::move(o));
}

namespace {
// Clears a busy flag however the scope is left.
struct FlagGuard {
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;
  bool& flag;
};
}  // namespace

void NetBase::Collect() {
  if (transfers_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
    if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, m->data.result);
  }
}

void NetBase::Pump() {
  if (pumping_ || !multi_) return;
  FlagGuard busy(pumping_);
  Collect();
  // Only what has ended so far: a callback that sends again, even one that
  // fails at once, is delivered on the next Pump, never in a loop here.
  size_t ready = done_.size();
  while (ready-- > 0 && !done_.empty()) {
    Outcome o = std::move(done_.front());
    done_.pop_front();
    // A hook or reply callback that throws loses its own reply only: it is
    // logged, and the other replies (and every later Pump) are delivered.
    try {
      Deliver(o);
    } catch (const std::exception& e) {
      log_.Error("net: handling the reply of " + o.transfer->function + " threw: " + e.what());
    } catch (...) {
      log_.Error("net: handling the reply of " + o.transfer->function + " threw");
    }
  }
}

void NetBase::Deliver(Outcome& o) {
  Transfer& t = *o.transfer;
  if (!o.ok) {
    if (hooks_) {
      hooks_->ShowServerError();
      hooks_->RequestDropped(t.callback);
    }
    return;
  }
  if (hooks_) {
    hooks_->SessionTimeout(t.reply);
    hooks_->ShowStopServiceNotice(t.reply);
  }
  if (!methods_.Call(t.callback, HostArgs{HostValue{t.reply}}))
    log_.Warning("net: no reply callback named \"" + t.callback + "\" for " + t.function);
}

void NetBase::Wait(int maxMillis) {
  if (!multi_ || transfers_.empty() || maxMillis <= 0) return;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, maxMillis, nullptr);
}

bool NetBase::AwaitEnded(int maxMillis) {
  if (pumping_ || !multi_) return transfers_.empty();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(maxMillis, 0));
  for (;;) {
    Collect();
    if (transfers_.empty()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(std::min<int64_t>(left.count(), 50)),
                    nullptr);
  }
}

void NetBase::CancelAll() {
  std::vector<std::string> dropped;
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    dropped.push_back(t->callback);
  }
  for (auto& o : done_) dropped.push_back(o.transfer->callback);
  transfers_.clear();
  done_.clear();
  if (hooks_)
    for (const auto& name : dropped) hooks_->RequestDropped(name);
}

}  // namespace host
