/*
 * Signs the player in, either with the form's name and password or with a session from the
 * channel. Both ways send the same server request and meet in SendLoginOk, which sorts the replies
 * and hands a success to OnLoginSuccess. That stores the user id, notices, sections and session,
 * saves the form's pair and, if the asking screen is still current, opens the server choice and
 * the notices. formPending_ tells whether a submitted form pair is still waiting to be saved.
 */
#include "Controller/LoginCtrl.h"

#include "Controller/GuideCtrl.h"

#include <memory>

#include "Common/NetConst.h"
#include "Common/NetText.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/LoginPanel.h"
#include "host/Host.h"

namespace game {

namespace {

// The constructor binds these by index, so their order matters: login, version OK, version cancel.
// The destructor unregisters the whole list.
constexpr const char* kEntries[] = {"LoginCtrl.ALogin", "LoginCtrl.VersionOkBack", "LoginCtrl.VersionCancelBack"};

// The analytics channel text and report mode of this client.
constexpr std::string_view kAnalyticsChannel = "CHANNEL_1";
constexpr int64_t kAnalyticsReportMode = 2;

// An object without a text input reads as empty, which BtnLoginClick then answers with its "empty"
// tip.
std::string InputValue(host::SceneGraph& scene, host::ObjRef input) {
  if (auto* t = scene.Get<host::TextInput>(input)) return t->value;
  return {};
}

void SetInputValue(host::SceneGraph& scene, host::ObjRef input, std::string_view value) {
  if (auto* t = scene.Get<host::TextInput>(input)) t->value = std::string(value);
}

}  // namespace

// The handlers capture this object, hence the matching Unregister calls in the destructor. ALogin
// takes the user as argument 0 and the session as argument 1.
LoginCtrl::LoginCtrl(Runtime& rt) : ScreenController(rt, std::string(CtrlName::Login)), view_(rt.Get<LoginPanel>()) {
  auto& m = rt_.Host().methods;
  m.Register(kEntries[0],
             [this](const host::HostArgs& a) { ALogin(host::ArgText(a, 0), host::ArgText(a, 1)); });
  m.Register(kEntries[1], [this](const host::HostArgs&) { VersionOkBack(); });
  m.Register(kEntries[2], [this](const host::HostArgs&) { VersionCancelBack(); });
}

LoginCtrl::~LoginCtrl() {
  for (const char* n : kEntries) rt_.Host().methods.Unregister(n);
}

void LoginCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  // The overlay is off the stack, so clearing it leaves a lesson of the
  // account that just left standing over the form: close it here.
  rt_.Get<GuideCtrl>().DestroyOverlay();
  Keep(obj);
  // A pair submitted on an earlier form must not be saved by a login made from this new one.
  formPending_ = false;
  auto& h = rt_.Host();
  h.channel.login();
  if (host::ChannelCallback* cb = h.game.GetACallbackMessage()) cb->ReLoginStart();
  h.game.GetGameAwake().DelLoadRes();
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

// A saved name that is blank after trimming counts as nothing saved and leaves the fields alone. A
// missing password fills in as empty text.
void LoginCtrl::InitUserInfo() {
  auto saved = rt_.Get<GameSaveManager>().ReadUserInfo();
  if (!saved || Trim(saved->name).empty()) return;
  auto& scene = rt_.Host().scene;
  SetInputValue(scene, view_.Input_UserName, saved->name);
  SetInputValue(scene, view_.Input_Password, saved->password.value_or(""));
}

void LoginCtrl::InitEventListener() {
  ListenClick(view_.Btn_Register);
  ListenClick(view_.Btn_Login);
}

void LoginCtrl::OnClick(host::ObjRef widget) {
  auto& scene = rt_.Host().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Register") {
    rt_.Get<CtrlManager>().Open(CtrlName::Register);
  } else if (name == "Btn_Login") {
    BtnLoginClick(InputValue(scene, view_.Input_UserName), InputValue(scene, view_.Input_Password));
  }
}

// The form's own entry: ties the request to this panel, with a guard that lets one login run at a
// time. The result is dropped because the tips already tell the player.
void LoginCtrl::BtnLoginClick(std::string_view name, std::string_view password) {
  BtnLoginClick(name, password, RequestOrigin{obj_, ButtonGuard(kLoginGuard, obj_)});
}

// The checks and the request use the trimmed texts, while the view, the UserName attribute and the
// saved pair keep what was typed: " bob " is sent as "bob" and kept as " bob ". False means that
// nothing was sent, be it for an empty field, for a login still in flight or because Request
// refused.
bool LoginCtrl::BtnLoginClick(std::string_view name, std::string_view password, RequestOrigin origin) {
  const std::string user = Trim(name);
  const std::string pass = Trim(password);
  auto& ui = rt_.Get<SceneUIManager>();
  if (user.empty()) {
    ui.ShowMsgInfo(MsgCode::USERNAME_NO_NULL);
    return false;
  }
  if (pass.empty()) {
    ui.ShowMsgInfo(MsgCode::PWD_NO_NULL);
    return false;
  }
  auto& net = rt_.Get<GameNetManager>();
  // A second press while the first is on its way sends nothing and changes nothing.
  if (net.InFlight(origin.guard)) return false;
  // Set only after the in-flight test, so that these fields keep describing the request already on
  // its way.
  view_.m_UserName = std::string(name);
  view_.m_Password = std::string(password);
  rt_.Data().SetGameAttribute(GameAttributeName::UserName, Value(std::string(name)));
  formPending_ = true;
  auto& h = rt_.Host();
  // The pair saved on success is the one this request sent.
  FormAccount sent{std::string(name), std::string(password)};
  // The callback holds its own copy of the pair, so the pointer given to SendLoginOk stays valid
  // for that call whatever the fields contain by then.
  return net.Request(NetConst::Server_FunName_Login,
                     {{"username", user},
                      {"password", pass},
                      {"clientV", GameNetManager::kVersion},
                      {"test", h.config.serverTest}},
                     std::move(origin), [this, sent](const BoundReply& r) { SendLoginOk(r, &sent); });
}

// Sends an empty password and identifies the player by the channel session instead. The guard is
// empty, and the null pair in the callback marks the reply as one without form data.
void LoginCtrl::ALogin(std::string_view user, std::string_view session) {
  rt_.Data().SetGameAttribute(GameAttributeName::UserName, Value(std::string(user)));
  auto& h = rt_.Host();
  // A channel login completes on its own: its reply may move on from the
  // screen the player was on when it completed, and from no other.
  host::ObjRef on = rt_.Get<SceneUIManager>().GetCurOpenPanel();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Login,
                                    {{"username", user},
                                     {"password", ""},
                                     {"partnerID", h.channel.partnerID()},
                                     {"sess", session},
                                     {"clientV", GameNetManager::kVersion},
                                     {"channel", h.channel.channelID()},
                                     {"test", h.config.serverTest}},
                                    {on, ""}, [this](const BoundReply& r) { SendLoginOk(r, nullptr); });
}

// `sent` is the form's pair, or null for a channel login. A reply with a wrong id, unreadable
// content or no result is logged and dropped before any data is touched.
void LoginCtrl::SendLoginOk(const BoundReply& r, const FormAccount* sent) {
  // The reply carries the session: it is never written to the log.
  auto& h = rt_.Host();
  if (r.Id() != NetConst::LOGIN) {
    warn(h.log, "LoginCtrl: a reply with another message id reached the Login callback; ignored");
    return;
  }
  auto obj = r.Object();
  if (!obj) {
    warn(h.log, "LoginCtrl: unreadable Login reply; ignored");
    return;
  }
  auto result = h.json.GetJsonRootString(*obj, "result");
  if (!result) {
    warn(h.log, "LoginCtrl: Login reply without a result; ignored");
    return;
  }
  if (*result == NetConst::SERVER_SUCC) {
    if (OnLoginSuccess(*obj, r, sent)) return;
    // A success without a user id or session ends the form's attempt like a refusal.
    if (sent) formPending_ = false;
    return;
  }
  // Tested ahead of the refusals, and without asking for a live screen, so the box also appears
  // when the login form is gone.
  if (*result == NetConst::VERSION_CHANGE) {
    // This client is outdated whatever screen is up: the only way on is to quit.
    rt_.Get<SceneUIManager>().ShowMessageBox(
        std::string(StrDefin::STR_VERSION_CHANGE_TITLE), std::string(StrDefin::STR_VERSION_CHANGE_DESC),
        [this](const host::HostValue&) { VersionOkBack(); }, {},
        [this](const host::HostValue&) { VersionCancelBack(); }, {});
    return;
  }
  // A refusal: whatever the form submitted last is not a pair worth keeping.
  if (sent) formPending_ = false;
  // The result code doubles as the id of the tip to show. With the asking screen gone, the refusal
  // stays silent.
  if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(std::string_view(*result)));
}

// Returns false only when the user id or session is missing, and then nothing has been stored. A
// player who moved on still gives true, since the login itself counted.
bool LoginCtrl::OnLoginSuccess(const host::JsonNode& obj, const BoundReply& r, const FormAccount* sent) {
  auto& h = rt_.Host();
  auto& json = h.json;
  auto uid = json.GetJsonRootString(obj, "uid");
  auto session = json.GetJsonRootString(obj, "session");
  if (!uid || Trim(*uid).empty() || !session || session->empty()) {
    error(h.log, "LoginCtrl: Login reply \"200\" without a user id or session; ignored");
    return false;
  }
  auto& data = rt_.Data();
  data.SetGameAttribute(GameAttributeName::UserID, Value(*uid));

  // A new list is stored even when the reply has no "notice" array, so notices of an earlier
  // account do not linger. Entries that are not objects are skipped one by one; a field missing in
  // an entry stays at its default.
  auto notices = std::make_shared<NoticeList>();
  if (auto arr = json.GetJsonRootData(obj, "notice"); arr && arr->IsArray()) {
    for (size_t i = 0; i < arr->Count(); ++i) {
      auto item = json.GetJsonMapItem(*arr, static_cast<long long>(i));
      if (!item || !item->IsObject()) {
        warn(h.log, "LoginCtrl: Login notice " + std::to_string(i) + " is not an object; skipped");
        continue;
      }
      auto n = std::make_shared<Notice>();
      for (size_t f = 0; f < Notice::kSize; ++f)
        if (auto v = json.GetJsonRootString(*item, Notice::KeyOf(f))) (*n)[f] = Value(*v);
      notices->push_back(std::move(n));
    }
  }
  data.SetGameAttribute(GameAttributeName::LstNotice, notices);

  // Built like the notices: always a fresh list, empty when the array is missing. Blank entries
  // are dropped before GetSectionInfo parses the text.
  auto sections = std::make_shared<SectionList>();
  if (auto arr = json.GetJsonRootData(obj, "section"); arr && arr->IsArray()) {
    for (size_t i = 0; i < arr->Count(); ++i) {
      std::string text = json.GetJsonString(*arr, static_cast<long long>(i));
      if (Trim(text).empty()) {
        warn(h.log, "LoginCtrl: Login section " + std::to_string(i) + " is empty; skipped");
        continue;
      }
      sections->push_back(GameDataManager::GetSectionInfo(text));
    }
  }
  data.SetGameAttribute(GameAttributeName::Section, sections);
  data.SetGameAttribute(GameAttributeName::Session, Value(*session));

  // The account server let this pair in: it is kept even when the player
  // has moved on, as is the session the reply carries.
  if (sent) {
    rt_.Get<GameSaveManager>().SaveUserInfo(sent->name, sent->password);
    formPending_ = false;
  } else if (formPending_) {
    // A channel login succeeded while a form pair was still pending. It brought no pair of its
    // own, so the one last submitted, kept in the view, is saved.
    rt_.Get<GameSaveManager>().SaveUserInfo(view_.m_UserName, view_.m_Password);
    formPending_ = false;
  }

  // Only the screen that asked, while the player is still on it, moves on.
  if (!r.ScreenCurrent()) {
    log(h.log, "LoginCtrl: Login succeeded after the player left the screen that sent it; staying");
    return true;
  }
  // Reached with all account data stored, so the screens opened here can read the sections and
  // notices.
  auto& ctrls = rt_.Get<CtrlManager>();
  ctrls.Open(CtrlName::SelServer);
  ctrls.Open(CtrlName::Notice);
  StartAnalytics();
  return true;
}

// Reports the UserName set when a login was sent, by the form or by the channel, so it belongs
// after a successful reply.
void LoginCtrl::StartAnalytics() {
  auto& h = rt_.Host();
  auto& a = h.analytics;
  a.SetinitWithAppIdAndChannelId(h.config.analyticsAppId, kAnalyticsChannel);
  a.setVersion(GameNetManager::kVersion);
  a.SetReportMode(kAnalyticsReportMode);
  a.SetLogin(rt_.Data().GetValue(GameAttributeName::UserName).text());
  a.SetAccountInfo();
}

// Both answers of the version box quit; cancelling does not lead back to the form.
void LoginCtrl::VersionOkBack() { rt_.Host().app.Quit(); }
void LoginCtrl::VersionCancelBack() { rt_.Host().app.Quit(); }

}  // namespace game
