/*
 * Resolves the registration form's four widgets from the path constants in the class, and on
 * destruction hands over to RegisterCtrl.
 */
#include "View/RegisterPanel.h"

#include "Controller/RegisterCtrl.h"
#include "Logic/Runtime.h"

namespace game {

RegisterPanel::RegisterPanel(Runtime& rt) : ScreenPanel(rt, "Register") {}

void RegisterPanel::InitPanel() {
  Input_UserName = Widget(kInputUserName);
  Input_Password = Widget(kInputPassword);
  Btn_Back = Widget(kBtnBack);
  Btn_Register = Widget(kBtnRegister);
}

void RegisterPanel::OnDestroy() { rt_.Get<RegisterCtrl>().Close(); }

}  // namespace game
