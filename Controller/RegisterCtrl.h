#pragma once
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class RegisterPanel;

// The registration screen, pushed over the login form: checks the pair's
// byte lengths, sends "addUser" and, once the account exists, logs in with
// it at once through the login screen. Reply entry point by name:
// "RegisterCtrl.SendRegisterOk".
class RegisterCtrl : public ScreenController {
 public:
  // Byte lengths (UTF-8) a name and a password must have.
  static constexpr size_t kMinBytes = 6;
  static constexpr size_t kMaxBytes = 14;

  explicit RegisterCtrl(Runtime& rt);
  ~RegisterCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void BtnRegisterClick();
  void SendRegisterOk(std::string_view reply);
  // Forgets the pair sent last (the view's destroy hook calls it).
  void Close() override;

  const std::string& SentName() const { return name_; }
  const std::string& SentPassword() const { return password_; }

 private:
  RegisterPanel& view_;
  std::string name_, password_;
};

}  // namespace game
