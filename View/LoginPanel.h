#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the login form: the two inputs, the register and login buttons,
// and the pair the form last submitted (what a successful login saves).
class LoginPanel : public ScreenPanel {
 public:
  static constexpr const char* kInputUserName = "Anchor_Center/Panel/Sp_LoginBg/Input_UserName";
  static constexpr const char* kInputPassword = "Anchor_Center/Panel/Sp_LoginBg/Input_Password";
  static constexpr const char* kBtnRegister = "Anchor_Center/Panel/Sp_LoginBg/Btn_Register";
  static constexpr const char* kBtnLogin = "Anchor_Center/Panel/Sp_LoginBg/Btn_Login";

  explicit LoginPanel(Runtime& rt);

  // Forgets the submitted pair: each build of the form starts without one.
  void InitInfo() override;
  void InitPanel() override;
  // Nothing to reset: the login screen keeps no setter data.
  void OnDestroy() override {}

  // The name and password last submitted through the form, untrimmed.
  std::string m_UserName;
  std::string m_Password;

  host::ObjRef Input_UserName, Input_Password, Btn_Register, Btn_Login;
};

}  // namespace game
