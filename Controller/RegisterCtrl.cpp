/*
 * Turns a typed name and password into a new account and then a login. A press on the register
 * button goes from OnClick to BtnRegisterClick, which checks the pair and sends the request; the
 * reply arrives in SendRegisterOk, which passes the same pair on to LoginCtrl. The reply works
 * from copies captured with the request, not from name_ and password_, which just record the pair
 * sent last.
 */
#include "Controller/RegisterCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/LoginCtrl.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/RegisterPanel.h"
#include "host/Host.h"

namespace game {

namespace {
// A widget that is not a text input reads as empty, so it ends in the same message as a field left
// blank.
std::string InputValue(host::SceneGraph& scene, host::ObjRef input) {
  if (auto* t = scene.Get<host::TextInput>(input)) return t->value;
  return {};
}
}  // namespace

RegisterCtrl::RegisterCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::Register)), view_(rt.Get<RegisterPanel>()) {}

void RegisterCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void RegisterCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_Register);
}

void RegisterCtrl::OnClick(host::ObjRef widget) {
  const std::string name = rt_.Host().scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    rt_.Get<SceneUIManager>().ExitPanel();
  } else if (name == "Btn_Register") {
    BtnRegisterClick();
  }
}

void RegisterCtrl::BtnRegisterClick() {
  auto& scene = rt_.Host().scene;
  const std::string name = Trim(InputValue(scene, view_.Input_UserName));
  const std::string password = Trim(InputValue(scene, view_.Input_Password));
  // Bytes are counted, not characters: two three-byte characters (6 bytes) pass, five of them (15
  // bytes) do not.
  auto bad = [](const std::string& s) { return s.size() < kMinBytes || s.size() > kMaxBytes; };
  int code = 0;
  // The first failure wins, so one message is shown per press. The empty tests come before the
  // length tests because an empty string is also shorter than kMinBytes and would get the length
  // message.
  if (name.empty()) code = MsgCode::USERNAME_NO_NULL;
  else if (bad(name)) code = MsgCode::USERNAME_LENGTH;
  else if (password.empty()) code = MsgCode::PWD_NO_NULL;
  else if (bad(password)) code = MsgCode::PWD_LENGTH;
  if (code != 0) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(code);
    return;
  }
  // The button stays busy through the account's creation and the login
  // that follows it, so a second press sends neither again.
  const std::string guard = ButtonGuard(kGuard, obj_);
  if (rt_.Get<GameNetManager>().InFlight(guard)) return;
  // Stored only after the checks and the guard, so a refused press leaves the earlier pair in
  // place.
  name_ = name;
  password_ = password;
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_AddUser, {{"username", name}, {"password", password}},
                                    {obj_, guard},
                                    [this, name, password](const BoundReply& r) { SendRegisterOk(r, name, password); });
}

void RegisterCtrl::SendRegisterOk(const BoundReply& r, const std::string& name, const std::string& password) {
  auto& h = rt_.Host();
  log(h.log, "RegisterCtrl: addUser reply " + std::string(r.Text()));
  if (r.Id() != NetConst::ADD_USER) return;
  auto obj = r.Object();
  if (!obj) {
    warn(h.log, "RegisterCtrl: unreadable addUser reply; ignored");
    return;
  }
  auto result = h.json.GetJsonRootString(*obj, "result");
  if (!result) {
    warn(h.log, "RegisterCtrl: addUser reply without a result; ignored");
    return;
  }
  if (*result != NetConst::SERVER_SUCC) {
    // The result of a refusal is itself the message code to show.
    if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(std::string_view(*result)));
    return;
  }
  // The screen was left before the account came back: logging in now would
  // take the player somewhere they did not ask to go.
  if (!r.ScreenCurrent()) {
    log(h.log, "RegisterCtrl: account created after the registration screen closed; not logging in");
    return;
  }
  // The guard is built from the screen that sent the request, giving the login the same key as
  // addUser.
  rt_.Get<LoginCtrl>().BtnLoginClick(name, password, {r.Screen(), ButtonGuard(kGuard, r.Screen())});
}

void RegisterCtrl::Close() {
  // A reply still under way is not affected, as its callback owns its own copies.
  name_.clear();
  password_.clear();
}

}  // namespace game
