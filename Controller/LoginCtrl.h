#pragma once
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"
#include "host/native/JsonNode.h"

namespace game {

class LoginPanel;

// The login screen: the account form and, at the same time, the channel's
// own login. Whichever completes sends "Login" to the account server; a
// successful reply fills the user id, notices, sections and session, keeps
// the account for the next start, opens the section choice with the notice
// window over it and starts the analytics client.
//
// Entry points by name: "LoginCtrl.ALogin" (user, session: the channel SDK
// side), "LoginCtrl.SendLoginOk" (the Login reply), "LoginCtrl.VersionOkBack"
// and "LoginCtrl.VersionCancelBack" (the version-change box).
class LoginCtrl : public ScreenController {
 public:
  explicit LoginCtrl(Runtime& rt);
  ~LoginCtrl() override;

  // Clears the stack and pushes the form, starts the channel login, removes
  // the start-up screen, fills the form from the saved account.
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override { InitUserInfo(); }
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // Puts a saved account (name not blank) into the two inputs.
  void InitUserInfo();
  // Checks the pair (trimmed) and sends the form's Login. Also used by the
  // registration screen right after a new account was created.
  void BtnLoginClick(std::string_view name, std::string_view password);
  // A completed channel login: sends the channel's Login.
  void ALogin(std::string_view user, std::string_view session);
  // The reply of either Login.
  void SendLoginOk(std::string_view reply);
  // Both buttons of the version-change box quit.
  void VersionOkBack();
  void VersionCancelBack();

  // Whether a form submission waits to be saved by the next successful login.
  bool FormAccountPending() const { return formPending_; }

 private:
  // False (and one log line) when a "200" reply lacks its uid or session.
  bool OnLoginSuccess(const host::JsonNode& obj);
  void StartAnalytics();

  LoginPanel& view_;
  // Set when the form sends its Login, cleared by a refusal, by saving and
  // by every new build of the form. Only a form pair that no refusal has
  // answered is saved: a channel login never overwrites the saved account.
  bool formPending_ = false;
};

}  // namespace game
