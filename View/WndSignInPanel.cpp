/*
 * Builds the daily sign-in window and loads the activity record it depends on. Awake runs the base
 * setup and then sends the request; the reply fills sign_ and haveSign_, and the controller then
 * draws from them.
 */
#include "View/WndSignInPanel.h"

#include <string>

#include "Common/NetConst.h"
#include "Controller/WndSignInCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

WndSignInPanel::WndSignInPanel(Runtime& rt) : ScreenPanel(rt, "WndSignIn", false) {}

void WndSignInPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  SendActivityInfo();
}

void WndSignInPanel::InitInfo() {
  // Without this reset, a reopened window would report the previous window's sign-in time as its
  // own.
  sign_ = SignParts{};
  haveSign_ = false;
  ItemDescObj = {};
}

void WndSignInPanel::InitPanel() {
  const std::string base(kBase);
  // The array counts from 0 and the widget names from 1, so Sign_[0] holds "Sign_1" and Sign_[2]
  // holds "Sign_3".
  for (size_t k = 0; k < Sign_.size(); ++k) Sign_[k] = Widget(base + "Sign_" + std::to_string(k + 1));
  Btn_SignIn = Widget(base + "Btn_SignIn");
  Btn_Overlay = Widget(base + "Btn_SignIn/Sprite");
  Close = Widget(base + "Close");
}

void WndSignInPanel::SendActivityInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetActivityInfoBack(r); });
}

void WndSignInPanel::GetActivityInfoBack(const BoundReply& r) {
  auto& h = rt_.Host();
  auto root = r.ObjectFor(NetConst::GET_ACITVITY_INFO, "WndSignInPanel.GetActivityInfoBack");
  // The record belongs to the window that asked; a newer window has its own.
  if (!r.ScreenAlive() || r.Screen() != obj_) return;
  if (root) {
    // A reply without "result" counts as a failure, because the empty string is not "200".
    const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      sign_ = SignParts::Cut(ActivityIn::Read(h.json, *root).sign);
      haveSign_ = true;
    } else {
      rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
    }
  }
  // The controller is also called after a failed reply; haveSign_ is then left as it was, which is
  // false if no earlier reply succeeded.
  rt_.Get<WndSignInCtrl>().InitPanel();
}

}  // namespace game
