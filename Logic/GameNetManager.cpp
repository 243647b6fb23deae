/*
 * Chooses the server address, guide marker and session token for HTTP requests and brings each
 * bound reply back to the code that sent it. A request goes from Request to SendBound, which files
 * it in pending_ under a callback name of its own, registers that name with the host and sends. It
 * ends in DeliverBound or RequestDropped, and both free the entry and its guard through Release,
 * report through Ended, and only then run the sender's function. Session time-outs and
 * stop-service notices are handled apart from this path: they remember the session token that
 * ended and show a box.
 */
#include "Logic/GameNetManager.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {

// The constructor pairs these names with handlers by index, so a name inserted in the middle
// shifts the later ones onto the wrong handler. The destructor unregisters by walking the same
// array.
constexpr const char* kNames[] = {
    "GameNetManager.OnInit",          "GameNetManager.GetServerUrl",        "GameNetManager.GetGuide",
    "GameNetManager.SetNextSendGuide", "GameNetManager.SessionTimeout",      "GameNetManager.ShowStopServiceNotice",
    "GameNetManager.ShowServerError",  "GameNetManager.SessionTimeoutOkBack", "GameNetManager.SessionTimeoutCancelBack",
    "GameNetManager.ShowStopServiceOkBack",
};

// Only text is folded to lower case, and only for ASCII letters, so prefix must be given in lower
// case or it can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

GameNetManager::GameNetManager(Runtime& rt) : rt_(rt) {
  auto& h = rt_.Host();
  h.net.SetHooks(this);
  auto& m = h.methods;
  m.Register(kNames[0], [this](const host::HostArgs&) { OnInit(); });
  m.Register(kNames[1], [this](const host::HostArgs& a) { GetServerUrl(host::ArgText(a, 0)); });
  m.Register(kNames[2], [this](const host::HostArgs& a) { GetGuide(host::ArgText(a, 0)); });
  m.Register(kNames[3], [this](const host::HostArgs& a) { SetNextSendGuide(host::ArgText(a, 0)); });
  m.Register(kNames[4], [this](const host::HostArgs& a) { SessionTimeout(host::ArgText(a, 0)); });
  m.Register(kNames[5], [this](const host::HostArgs& a) { ShowStopServiceNotice(host::ArgText(a, 0)); });
  m.Register(kNames[6], [this](const host::HostArgs&) { ShowServerError(); });
  m.Register(kNames[7], [this](const host::HostArgs&) { SessionTimeoutOkBack(); });
  m.Register(kNames[8], [this](const host::HostArgs&) { SessionTimeoutCancelBack(); });
  m.Register(kNames[9], [this](const host::HostArgs&) { ShowStopServiceOkBack(); });
}

// The handlers and the bound reply callbacks capture this, so all of them are unregistered before
// the members go away. Requests still pending end silently here: neither their reply nor their
// drop function runs.
GameNetManager::~GameNetManager() {
  auto& h = rt_.Host();
  h.net.SetHooks(nullptr);
  for (const char* n : kNames) h.methods.Unregister(n);
  for (const auto& [name, p] : pending_) h.methods.Unregister(name);
}

bool GameNetManager::LooksLikeUrl(std::string_view text) {
  size_t skip = 0;
  if (StartsWithNoCase(text, "http://")) skip = 7;
  else if (StartsWithNoCase(text, "https://")) skip = 8;
  else return false;
  if (text.size() <= skip || text[skip] == '/' || text[skip] == ':') return false;
  // The cast keeps the bytes of non-ASCII text above the limit; as a signed char they would be
  // negative and count as blanks.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

std::string GameNetManager::GetServerUrl(const std::string& function) {
  auto& h = rt_.Host();
  if (function == NetConst::Server_FunName_Login || function == NetConst::Server_FunName_AddUser)
    return h.config.AccountServerUrl();
  if (auto sec = rt_.Data().SelectServer()) {
    const Value& app = (*sec)[SectionInfo::AppServer];
    if (app.present()) {
      std::string url = Trim(app.text());
      if (LooksLikeUrl(url)) return url;
      // A field that is blank after trimming falls back without a log line; only text that is
      // present but unusable is worth a warning.
      if (!url.empty())
        warn(h.log, "GameNetManager: section " + (*sec)[SectionInfo::SectionID].text() +
                        " has no usable AppServer (\"" + url + "\"), using the default section server");
    }
  }
  return h.config.SectionServerUrl();
}

// With send group 5 and a table row whose NetMsg equals the function, the result is "&guide=105".
// Once SetNextSendGuide has moved the group on, the same call answers for the next group, so the
// marker has to be read first.
std::string GameNetManager::GetGuide(const std::string& function) {
  auto& guide = rt_.Get<NoviceGuidance>();
  if (!guide.GetIsOpenGuide() || !guide.GetIsNoviceGuidance()) return {};
  const int64_t g = guide.GetSendGuide();
  auto m = rt_.Excel().GetExcel_GuideSendNetMsg(g, "NetMsg");
  if (!m || *m != function) return {};
  return "&guide=" + host::NumberText(g + 100);
}

void GameNetManager::SetNextSendGuide(const std::string& function) {
  // The same test as GetGuide, so the group only moves for a marked request.
  if (!GetGuide(function).empty()) rt_.Get<NoviceGuidance>().NextSendGuide();
}

std::optional<host::JsonNode> GameNetManager::ReplyObject(std::string_view reply) const {
  auto data = GetNetData(reply);
  if (!data || data->empty()) return std::nullopt;
  auto obj = rt_.Host().json.ToObject(*data);
  if (!obj || !obj->IsObject()) return std::nullopt;
  return obj;
}

// The result is compared as a number; a reply without an object, without a result or with a result
// that is not a number is ignored.
void GameNetManager::SessionTimeout(const std::string& reply) {
  auto obj = ReplyObject(reply);
  if (!obj) return;
  auto result = rt_.Host().json.GetJsonRootString(*obj, "result");
  if (!result) return;
  auto code = host::ParseDouble(*result);
  if (!code || *code != MsgCode::SESSION_TIMEOUT) return;
  // Stored before the box opens, so SessionOver already answers true while the player is looking
  // at it.
  endedSession_ = rt_.Data().GetValue(GameAttributeName::Session).text();
  rt_.Get<SceneUIManager>().ShowSessionEndBox(
      std::string(StrDefin::STR_SESSION_TIMEOUT_TITLE), std::string(StrDefin::STR_SESSION_TIMEOUT_DESC),
      [this](const host::HostValue&) { SessionTimeoutOkBack(); },
      [this](const host::HostValue&) { SessionTimeoutCancelBack(); });
}

void GameNetManager::SessionTimeoutOkBack() {
  rt_.Get<CtrlManager>().Open(std::string(CtrlName::Login));
  rt_.Get<SceneUIManager>().DelPublicPanel();
  rt_.Host().methods.Call("LoadingCtrl.DesLoading");
}

void GameNetManager::SessionTimeoutCancelBack() { rt_.Host().app.Quit(); }

void GameNetManager::ShowStopServiceNotice(const std::string& reply) {
  if (GetNetMsg(reply) != NetConst::STOP_SERVICE) return;
  auto obj = ReplyObject(reply);
  if (!obj) return;
  auto msg = rt_.Host().json.GetJsonRootString(*obj, "msg");
  if (!msg || msg->empty()) return;
  endedSession_ = rt_.Data().GetValue(GameAttributeName::Session).text();
  rt_.Get<SceneUIManager>().ShowSessionEndBox(std::string(StrDefin::STR_VERSION_CHANGE_TITLE), *msg,
                                              [this](const host::HostValue&) { ShowStopServiceOkBack(); });
}

// Nothing resets endedSession_: the answer turns false by itself once the login stores a different
// token. The empty test keeps a client that has had no session ended from matching an empty
// attribute.
bool GameNetManager::SessionOver() const {
  return !endedSession_.empty() && endedSession_ == rt_.Data().GetValue(GameAttributeName::Session).text();
}

void GameNetManager::ShowStopServiceOkBack() { rt_.Host().app.Quit(); }

void GameNetManager::ShowServerError() {
  rt_.Get<SceneUIManager>().ShowMessageTips(StrDefin::STR_SYSTEM_TTRY_AGAIN_LATER);
}

std::string ButtonGuard(std::string_view button, host::ObjRef screen) {
  return std::string(button) + "@" + std::to_string(screen.index) + "." + std::to_string(screen.gen);
}

std::string_view BoundReply::Id() const { return GetNetMsg(text_); }

std::optional<host::JsonNode> BoundReply::Object() const { return rt_.Get<GameNetManager>().ReplyObject(text_); }

// A wrong id and a missing JSON object both lead to the same warning, which shows only the id.
std::optional<host::JsonNode> BoundReply::ObjectFor(std::string_view id, std::string_view handler) const {
  auto root = Id() == id ? Object() : std::nullopt;
  if (!root)
    rt_.Host().log.Warning(std::string(handler) + ": unexpected reply " + std::string(Id()) + ", ignored");
  return root;
}

bool BoundReply::ScreenAlive() const { return !screen_.IsNull() && rt_.Host().scene.IsAlive(screen_); }

// The alive test also rules out a null screen, which could otherwise equal a null current panel.
bool BoundReply::ScreenCurrent() const {
  if (!ScreenAlive()) return false;
  auto& ui = rt_.Get<SceneUIManager>();
  host::ObjRef cur = ui.GetCurOpenPanel();
  if (screen_ == cur) return true;
  for (host::ObjRef w : ui.WindowsOf(cur))
    if (w == screen_) return true;
  return false;
}

std::string GameNetManager::SessionToken(const std::string& function) {
  if (function == NetConst::Server_FunName_Login || function == NetConst::Server_FunName_AddUser) return {};
  Value v = rt_.Data().GetValue(GameAttributeName::Session);
  return v.present() ? v.text() : std::string();
}

bool GameNetManager::Request(std::string_view function, std::initializer_list<QueryPair> pairs, RequestOrigin origin,
                             ReplyFn apply) {
  return SendBound(function, BuildQuery(pairs), std::move(origin), std::move(apply));
}

bool GameNetManager::Request(std::string_view function, const QueryBuilder& query, RequestOrigin origin,
                             ReplyFn apply) {
  return SendBound(function, query.Text(), std::move(origin), std::move(apply));
}

bool GameNetManager::SendBound(std::string_view function, std::string query, RequestOrigin origin, ReplyFn apply) {
  // The insert tests and takes the guard in one step. An empty guard is never stored, so requests
  // without one may overlap freely.
  if (!origin.guard.empty() && !guards_.insert(origin.guard).second) return false;
  const uint64_t id = nextBound_++;
  std::string name = "GameNetManager.Reply#" + std::to_string(id);
  auto& guide = rt_.Get<NoviceGuidance>();
  // Read before sending, because SetNextSendGuide may advance the group for this very request and
  // the number to hand back on failure would be lost.
  const int64_t marked = GetGuide(std::string(function)).empty() ? 0 : guide.GetSendGuide();
  // The entry and its callback are in place before Send, so a reply or a drop that comes during
  // that call still finds them. The guard was read from origin above, as origin is moved from
  // here.
  pending_[name] = Pending{std::move(origin), std::move(apply), id, marked};
  rt_.Host().methods.Register(name, [this, name](const host::HostArgs& a) { DeliverBound(name, host::ArgText(a, 0)); });
  rt_.Host().net.Send(std::string(function), query, name);
  return true;
}

// A name no longer in pending_ is ignored, so a second reply to the same request does nothing.
void GameNetManager::DeliverBound(const std::string& name, std::string_view reply) {
  auto it = pending_.find(name);
  if (it == pending_.end()) return;
  // The guard is free before the function runs, so a reply that sends the
  // next step of a chain may use the same guard.
  Pending p = it->second;
  Release(name);
  auto root = ReplyObject(reply);
  const auto result = root ? rt_.Host().json.GetJsonRootString(*root, "result") : std::nullopt;
  // The result is compared as text here: "200" or no result at all counts as success, while "0200"
  // or a reply without a JSON object counts as failure.
  Ended(p, root && (!result || *result == NetConst::SERVER_SUCC));
  // Runs for failed and malformed replies too, so the function must check what it gets. BoundReply
  // only views the reply text and must not be kept after the call.
  if (p.apply) p.apply(BoundReply(rt_, p.origin.screen, reply));
}

// Requests sent through Send have no entry in pending_ and are passed over here.
void GameNetManager::RequestDropped(const std::string& callbackName) {
  auto it = pending_.find(callbackName);
  if (it == pending_.end()) return;
  Pending p = it->second;
  Release(callbackName);
  Ended(p, false);
  if (p.origin.dropped) p.origin.dropped();
}

void GameNetManager::Ended(const Pending& p, bool ok) {
  // The server keeps no progress from a request it did not carry out.
  if (!ok && p.markedGroup != 0) rt_.Get<NoviceGuidance>().SendGuideFailed(p.markedGroup);
  // Release has already run, so PendingFrom no longer counts this request when the listener asks.
  if (endListener_) endListener_(p.id, ok);
}

// Both ends are included. If LastSent was 4 before two requests were sent, PendingFrom(5, 6) stays
// true until both have ended.
bool GameNetManager::PendingFrom(uint64_t first, uint64_t last) const {
  for (const auto& [name, p] : pending_)
    if (p.id >= first && p.id <= last) return true;
  return false;
}

void GameNetManager::Release(const std::string& name) {
  auto it = pending_.find(name);
  if (it == pending_.end()) return;
  // The guard's key lives inside the entry, so it has to be freed before the entry is erased.
  if (!it->second.origin.guard.empty()) guards_.erase(it->second.origin.guard);
  pending_.erase(it);
  // Safe while this very name is being called: the registry runs a copy.
  rt_.Host().methods.Unregister(name);
}

// Unlike Request, this keeps no record: no guard, no end listener call and no marker handed back
// on failure. The caller must have registered callbackName itself.
void GameNetManager::Send(std::string_view function, std::initializer_list<QueryPair> pairs,
                          std::string_view callbackName) {
  rt_.Host().net.Send(std::string(function), BuildQuery(pairs), std::string(callbackName));
}

void GameNetManager::Send(std::string_view function, const QueryBuilder& query, std::string_view callbackName) {
  rt_.Host().net.Send(std::string(function), query.Text(), std::string(callbackName));
}

// A reply with no result gives nothing and shows no tip, although Ended reports it as a success.
// With result "305", say, the tip is the one looked up under that number, shown only while the
// sending panel is alive.
std::optional<host::JsonNode> SucceededReply(Runtime& rt, const BoundReply& r, std::string_view messageId,
                                             std::string_view tag) {
  auto& h = rt.Host();
  h.log.Info(std::string(tag) + ": " + std::string(r.Text()));
  if (r.Id() != messageId) return std::nullopt;
  auto root = r.Object();
  if (!root) return std::nullopt;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result == "200") return root;
  if (r.ScreenAlive() && !result.empty()) rt.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
  return std::nullopt;
}

}  // namespace game
