#pragma once
// The logic side of the HTTP sender: where each request goes, which request
// carries the novice guide's progress marker, the split of a reply into its
// message id and JSON text, and the two situations every screen shares (a
// timed-out session and a stop-service notice) plus the busy tip of a failed
// transport. It also owns the client version.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Common/NetText.h"
#include "host/ObjRef.h"
#include "host/native/JsonNode.h"
#include "host/net/NetHooks.h"

namespace game {

class Runtime;

// Where a request comes from: the screen instance (panel object) that sent it
// and, for a button, the key of that button's in-flight guard ("" for none).
// The values the reply needs (UCIDs, slot, amount, kind) are captured by the
// reply function itself, as they were when the request was sent.
struct RequestOrigin {
  host::ObjRef screen;
  std::string guard;
  // Called when the request is dropped without a reply (transport failure,
  // cancel), after its guard is freed; the reply function is then never called.
  std::function<void()> dropped = {};
};

// The guard of one button on one screen instance ("SelServer.Btn_ServerLogin@12.3"):
// a screen built anew has buttons of its own, free even while a request of
// the screen it replaced is still on its way.
std::string ButtonGuard(std::string_view button, host::ObjRef screen);

// A reply as its request's own function sees it.
class BoundReply {
 public:
  BoundReply(Runtime& rt, host::ObjRef screen, std::string_view text) : rt_(rt), screen_(screen), text_(text) {}
  // The whole reply, "<id>|<json>".
  std::string_view Text() const { return text_; }
  std::string_view Id() const;
  // The JSON object of the reply; nothing when it has none.
  std::optional<host::JsonNode> Object() const;
  // The JSON object when the message id is the expected one; otherwise
  // nothing, after one warning naming the handler ("... unexpected reply").
  std::optional<host::JsonNode> ObjectFor(std::string_view id, std::string_view handler) const;
  host::ObjRef Screen() const { return screen_; }
  // The sending panel still exists: its widgets may be redrawn.
  bool ScreenAlive() const;
  // The sending panel is still the one the player is on (the front base
  // screen or one of its windows): only then may the reply open or close screens.
  bool ScreenCurrent() const;

 private:
  Runtime& rt_;
  host::ObjRef screen_;
  std::string_view text_;
};

using ReplyFn = std::function<void(const BoundReply&)>;

// The usual first steps of a reply function: log it under `tag`, ignore a
// reply with another message id or no JSON object, show a failure's tip while
// the sender is alive. The object only for a "200".
std::optional<host::JsonNode> SucceededReply(Runtime& rt, const BoundReply& r, std::string_view messageId,
                                             std::string_view tag);

class GameNetManager final : public host::NetHooks {
 public:
  static constexpr std::string_view kVersion = "2100";

  // Becomes the hooks of the host's sender and registers its entry points
  // by name ("GameNetManager.GetServerUrl" ...); the destructor undoes both.
  explicit GameNetManager(Runtime& rt);
  ~GameNetManager() override;
  GameNetManager(const GameNetManager&) = delete;
  GameNetManager& operator=(const GameNetManager&) = delete;

  // Nothing to do: the sender may call it once when it starts.
  void OnInit() {}

  // "Login" and "addUser": the account server. Otherwise the chosen section's
  // AppServer when it holds an http(s) URL, else the default section server.
  // A non-URL AppServer (a blank field earlier in the section record moves
  // the date there) is logged and not used.
  std::string GetServerUrl(const std::string& function) override;
  // "&guide=<group + 100>" when this request completes the guide's current
  // send group (row present, guide open, novice mode, NetMsg equal), else "".
  std::string GetGuide(const std::string& function) override;
  // Advances the send group exactly when GetGuide marks the request.
  void SetNextSendGuide(const std::string& function) override;
  // Result 802 (read as a number, so "0802" counts): the session time-out box.
  void SessionTimeout(const std::string& reply) override;
  // Id "70" with a non-empty "msg": the stop-service box.
  void ShowStopServiceNotice(const std::string& reply) override;
  // The busy tip "系统忙,请稍后再试!".
  void ShowServerError() override;

  // Whether the server has ended the session now in use (a time-out or a
  // stop of service): nothing a screen sends on its own should go out on it
  // any more, or the player meets the same box again on the login form.
  bool SessionOver() const;

  // Session time-out box: OK goes back to the login form, cancel quits.
  void SessionTimeoutOkBack();
  void SessionTimeoutCancelBack();
  // Stop-service box: OK quits.
  void ShowStopServiceOkBack();

  static std::string_view GetNetMsg(std::string_view reply) { return game::GetNetMsg(reply); }
  static std::optional<std::string_view> GetNetData(std::string_view reply) { return game::GetNetData(reply); }
  static std::string GetVersion() { return std::string(kVersion); }

  // The reply's JSON object; nothing without a "|" or when the data is not an object.
  std::optional<host::JsonNode> ReplyObject(std::string_view reply) const;

  // Sends a request whose values are percent-encoded here.
  void Send(std::string_view function, std::initializer_list<QueryPair> pairs, std::string_view callbackName);
  void Send(std::string_view function, const QueryBuilder& query, std::string_view callbackName);

  // A request bound to where it came from. The reply function always runs on
  // a reply (so state the server changed reaches the client's copy even when
  // the screen is gone) and is handed what it needs to decide on redraws and
  // navigation. With a guard: false, and nothing sent, while a request of the
  // same guard is in flight; the guard is free again once the reply is
  // handled or the request is dropped (transport failure, cancel).
  bool Request(std::string_view function, std::initializer_list<QueryPair> pairs, RequestOrigin origin, ReplyFn apply);
  bool Request(std::string_view function, const QueryBuilder& query, RequestOrigin origin, ReplyFn apply);
  bool InFlight(std::string_view guard) const { return guards_.count(std::string(guard)) != 0; }
  size_t PendingBound() const { return pending_.size(); }

  // Bound requests are numbered from 1 in the order they are sent: the
  // newest one's number (0 before the first), and whether one numbered
  // from `first` to `last` is still on its way.
  uint64_t LastSent() const { return nextBound_ - 1; }
  bool PendingFrom(uint64_t first, uint64_t last = UINT64_MAX) const;
  // Told when a bound request ends, before its own reply or drop function
  // runs: its number and whether it succeeded (a reply with a JSON object
  // whose result, when it has one, is "200"). One listener; empty to stop.
  using EndListener = std::function<void(uint64_t id, bool ok)>;
  void SetEndListener(EndListener listener) { endListener_ = std::move(listener); }

  // The session token of the login ("session" attribute) for every section
  // request; none for the account server's own two functions.
  std::string SessionToken(const std::string& function) override;
  void RequestDropped(const std::string& callbackName) override;

  // Whether text is a complete http or https URL with a host (no blanks).
  static bool LooksLikeUrl(std::string_view text);

 private:
  struct Pending {
    RequestOrigin origin;
    ReplyFn apply;
    uint64_t id = 0;
    // The guide group whose progress marker this request carried (0: none).
    int64_t markedGroup = 0;
  };
  // After a failure: the request's end told, and a progress marker it
  // carried handed back to the guide so that the next such request carries it.
  void Ended(const Pending& p, bool ok);
  bool SendBound(std::string_view function, std::string query, RequestOrigin origin, ReplyFn apply);
  void DeliverBound(const std::string& name, std::string_view reply);
  void Release(const std::string& name);

  Runtime& rt_;
  uint64_t nextBound_ = 1;
  std::unordered_map<std::string, Pending> pending_;  // by callback name
  std::unordered_set<std::string> guards_;
  EndListener endListener_;
  // The session token the server ended ("" while none has ended).
  std::string endedSession_;
};

}  // namespace game
