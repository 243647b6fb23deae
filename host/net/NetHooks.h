#pragma once
#include <string>

namespace host {

// What the HTTP sender asks of the game around each request. The game's
// network manager implements it; NetBase calls it on the logic thread only:
// GetServerUrl and GetGuide (and then SetNextSendGuide) inside Send, the reply
// hooks and ShowServerError inside Pump.
class NetHooks {
 public:
  virtual ~NetHooks() = default;

  // Base URL to post the named server function to ("http://host:8080/quarnel").
  virtual std::string GetServerUrl(const std::string& function) = 0;
  // "" or the marker appended to the query ("&guide=400").
  virtual std::string GetGuide(const std::string& function) = 0;
  // Called once per request, after GetGuide for that request.
  virtual void SetNextSendGuide(const std::string& function) = 0;

  // Called with every reply text, in this order, before the named callback.
  virtual void SessionTimeout(const std::string& reply) = 0;
  virtual void ShowStopServiceNotice(const std::string& reply) = 0;

  // Called instead of the callback when no usable reply could be had.
  virtual void ShowServerError() = 0;

  // Told, after ShowServerError, which callback will never be called: the
  // request failed, or CancelAll forgot it. Lets a sender release what it
  // holds for the reply (a busy button, a kept context).
  virtual void RequestDropped(const std::string& callbackName) { (void)callbackName; }

  // The session token to send in the request's session header ("" sends
  // none). The token travels apart from the form body, so the body stays
  // exactly the query the screen built.
  virtual std::string SessionToken(const std::string& function) {
    (void)function;
    return {};
  }
};

}  // namespace host
