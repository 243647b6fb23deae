#pragma once
// The logic side of the HTTP sender: where each request goes, which request
// carries the novice guide's progress marker, the split of a reply into its
// message id and JSON text, and the two situations every screen shares (a
// timed-out session and a stop-service notice) plus the busy tip of a failed
// transport. It also owns the client version.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "Common/NetText.h"
#include "host/native/JsonNode.h"
#include "host/net/NetHooks.h"

namespace game {

class Runtime;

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

  // Whether text is a complete http or https URL with a host (no blanks).
  static bool LooksLikeUrl(std::string_view text);

 private:
  Runtime& rt_;
};

}  // namespace game
