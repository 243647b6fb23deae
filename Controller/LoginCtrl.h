#pragma once
#include <string>
#include <string_view>

#include "Logic/GameNetManager.h"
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
// side), "LoginCtrl.VersionOkBack" and "LoginCtrl.VersionCancelBack" (the
// version-change box). Each Login reply goes to the request that sent it.
class LoginCtrl : public ScreenController {
 public:
  // The in-flight guard of the form's login button.
  static constexpr std::string_view kLoginGuard = "Login.Btn_Login";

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
  // The same from another screen (registration): its reply moves on only
  // while that screen is current, and nothing is sent while the origin's
  // guard is in flight. False when nothing was sent.
  bool BtnLoginClick(std::string_view name, std::string_view password, RequestOrigin origin);
  // A completed channel login: sends the channel's Login.
  void ALogin(std::string_view user, std::string_view session);
  // Both buttons of the version-change box quit.
  void VersionOkBack();
  void VersionCancelBack();

  // Whether a form submission waits to be saved by the next successful login.
  bool FormAccountPending() const { return formPending_; }

 private:
  struct FormAccount {
    std::string name, password;  // as passed to BtnLoginClick
  };
  // The reply of either Login; sent is the form pair of a form login.
  void SendLoginOk(const BoundReply& r, const FormAccount* sent);
  // False (and one log line) when a "200" reply lacks its uid or session.
  bool OnLoginSuccess(const host::JsonNode& obj, const BoundReply& r, const FormAccount* sent);
  void StartAnalytics();

  LoginPanel& view_;
  // Set when the form sends its Login, cleared by a refusal, by saving and
  // by every new build of the form. Only a form pair that no refusal has
  // answered is saved: a channel login never overwrites the saved account.
  bool formPending_ = false;
};

}  // namespace game
