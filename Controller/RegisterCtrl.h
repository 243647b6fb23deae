#pragma once
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class RegisterPanel;

// The registration screen, pushed over the login form: checks the pair's
// byte lengths, sends "addUser" and, once the account exists, logs in with
// it at once through the login screen.
class RegisterCtrl : public ScreenController {
 public:
  // Byte lengths (UTF-8) a name and a password must have.
  static constexpr size_t kMinBytes = 6;
  static constexpr size_t kMaxBytes = 14;

  // The in-flight guard of the submit button (addUser, then its login).
  static constexpr std::string_view kGuard = "Register.Btn_Register";

  explicit RegisterCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void BtnRegisterClick();
  // The addUser reply, with the pair its request sent.
  void SendRegisterOk(const BoundReply& r, const std::string& name, const std::string& password);
  // Forgets the pair sent last (the view's destroy hook calls it).
  void Close() override;

  const std::string& SentName() const { return name_; }
  const std::string& SentPassword() const { return password_; }

 private:
  RegisterPanel& view_;
  std::string name_, password_;
};

}  // namespace game
