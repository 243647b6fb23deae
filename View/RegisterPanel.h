#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the registration form: name and password inputs, back and register.
class RegisterPanel : public ScreenPanel {
 public:
  static constexpr const char* kInputUserName = "Anchor_Center/Panel/Sp_LoginBg/Input_UserName";
  static constexpr const char* kInputPassword = "Anchor_Center/Panel/Sp_LoginBg/Input_Password";
  static constexpr const char* kBtnBack = "Anchor_Center/Panel/Sp_LoginBg/Btn_Back";
  static constexpr const char* kBtnRegister = "Anchor_Center/Panel/Sp_LoginBg/Btn_Register";

  explicit RegisterPanel(Runtime& rt);

  void InitPanel() override;
  // Has the controller forget the pair it sent.
  void OnDestroy() override;

  host::ObjRef Input_UserName, Input_Password, Btn_Back, Btn_Register;
};

}  // namespace game
