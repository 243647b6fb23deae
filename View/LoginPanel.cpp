/*
 * Looks up the login form's widgets and empties the stored name and password whenever InitInfo
 * runs.
 */
#include "View/LoginPanel.h"

namespace game {

LoginPanel::LoginPanel(Runtime& rt) : ScreenPanel(rt, "Login") {}

void LoginPanel::InitInfo() {
  m_UserName.clear();
  m_Password.clear();
}

void LoginPanel::InitPanel() {
  Input_UserName = Widget(kInputUserName);
  Input_Password = Widget(kInputPassword);
  Btn_Register = Widget(kBtnRegister);
  Btn_Login = Widget(kBtnLogin);
}

}  // namespace game
