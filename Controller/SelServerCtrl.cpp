/*
 * Drives the screen where the player chooses a section and enters it. The choice is held twice:
 * chosen_ gates the enter button, while the SelectServer attribute in the game data supplies the
 * request and outlives Close, so role creation can still use it. InitPanel and a click on a popup
 * row both go through SetSelServerInfo, which writes the two together. The EnterSection reply is
 * matched against the current user, and on success it is read into a PlayerStateLoad and stored
 * before the main screen opens.
 */
#include "Controller/SelServerCtrl.h"

#include <array>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/SelServerPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/native/JsonNode.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// What follows this prefix in a row's name is its SectionID, so "Sp_ChildServer_12" carries "12".
// SetSectionInfo writes the name and OnClick cuts the id out again, so both must use the same
// prefix.
constexpr std::string_view kRowNamePrefix = "Sp_ChildServer_";
// This path and the next lead from the popup's root to its two grids. They must match the object
// names in the panel data, or BtnSelServerClick logs an error and leaves that grid out.
constexpr std::string_view kLoginGrid = "LoginServer/LoginScrollView/Grid_LoginServer";
constexpr std::string_view kAllGrid = "AllServer/AllScrollView/Grid_AllServer";

// A missing node and a node without text both become "", so callers cannot tell the two apart.
std::string TextOf(const std::optional<host::JsonNode>& n) {
  if (!n) return {};
  return n->Text().value_or(std::string());
}

// An object member as text ("" when missing or null).
std::string Member(const host::JsonNode& obj, std::string_view key) { return TextOf(obj.Get(key)); }

// An object's members in document order as (key, value text) pairs.
template <class Out>
void Members(const std::optional<host::JsonNode>& obj, Out& out) {
  // Anything but an object leaves the target list untouched, which lets an optional part of the
  // reply be absent.
  if (!obj || !obj->IsObject()) return;
  const size_t n = obj->Count();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // A member without text still yields a pair, with an empty value, so the list keeps one pair
    // for each index of the object.
    auto v = obj->At(i);
    out.emplace_back(std::string(obj->KeyAt(i)), v ? v->Text().value_or(std::string()) : std::string());
  }
}

// The length test comes first, so a short string gives false instead of being read past its end.
// Position 5 of "2016-03-01" tests "03".
bool TwoDigits(std::string_view s, size_t at) {
  return s.size() >= at + 2 && s[at] >= '0' && s[at] <= '9' && s[at + 1] >= '0' && s[at + 1] <= '9';
}

}  // namespace

SelServerCtrl::SelServerCtrl(Runtime& rt) : ScreenController(rt, "SelServer"), view_(rt.Get<SelServerPanel>()) {}

void SelServerCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  // Always directly above the login form: pushed over it, or in place of the
  // registration form or an older section screen.
  const std::string opener = HostRef().scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddPanel(obj, opener == SceneUIManager::LoginPanel ? SceneUIManager::kPush : SceneUIManager::kReplace);
  // Keep comes before the Init steps because InitAssetBundle looks up the templates through obj_.
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void SelServerCtrl::InitAssetBundle() {
  auto& h = HostRef();
  // These are templates, not visible parts: BtnSelServerClick clones the popup from the first and
  // a row for each section from the second.
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.Sp_ServerListBg = pb->GetGameObject("Sp_ServerListBg");
    view_.Sp_ChildServer = pb->GetGameObject("Sp_ChildServer");
  }
  // The screen goes on after this error. Without the popup template the list button does nothing;
  // without the row template the popup opens with empty grids.
  if (view_.Sp_ServerListBg.IsNull() || view_.Sp_ChildServer.IsNull())
    h.log.Error("data/panels/SelServer.json: missing template \"Sp_ServerListBg\" or \"Sp_ChildServer\"");
}

void SelServerCtrl::InitPanel() {
  // A missing or blank saved id falls back to 1 silently, while text that is not a whole number
  // falls back to 1 with a warning. The result goes through SetSelServerInfo, so with at least one
  // section listed the fallback is also written back as the saved choice.
  std::optional<std::string> saved = rt_.Get<GameSaveManager>().ReadSelectSectionID();
  std::optional<int64_t> id;
  if (saved && !Trim(*saved).empty()) id = Value(Trim(*saved)).whole();
  if (saved && !Trim(*saved).empty() && !id)
    HostRef().log.Warning("SelServer: saved section \"" + *saved + "\" is not a number; section 1 is shown");
  SetSelServerInfo(Value(id.value_or(1)));
}

void SelServerCtrl::InitEventListener() {
  ListenClick(view_.Btn_SelServer);
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_ServerLogin);
}

std::string SelServerCtrl::StatusSprite(const Value& status) {
  static constexpr std::array<std::string_view, 3> kSprites = {"Login_State", "Login_State_FM", "Login_State_WH"};
  // Text that is not a whole number and numbers outside 1 to 3 give "", which clears the sprite
  // name. The lower bound must hold before the index n - 1 is formed.
  auto n = status.whole();
  if (!n || *n < 1 || *n > 3) return {};
  return std::string(kSprites[static_cast<size_t>(*n - 1)]);
}

std::string SelServerCtrl::SectionLabel(const SectionInfo& info) {
  return Bold(info[SectionInfo::SectionID].text() + "区" + "-" + info[SectionInfo::SectionName].text());
}

std::string SelServerCtrl::TitleLabel() { return Bold(std::string("[") + "无" + "]" + "冠名"); }

void SelServerCtrl::SetSelServerInfo(const Value& id) {
  auto& h = HostRef();
  auto& data = rt_.Data();
  std::shared_ptr<SectionInfo> pick;
  if (auto list = data.Sections()) {
    // The first pass takes the first non-null section as a fallback and the second replaces it on
    // a match. With sections 3 and 5, id 5 ends on 5, while id 9 stays on 3.
    for (const auto& s : *list)
      if (s) {
        pick = s;
        break;
      }
    for (const auto& s : *list)
      if (s && (*s)[SectionInfo::SectionID].NumEquals(id)) {
        pick = s;
        break;
      }
  }

  if (auto* l = h.scene.Get<host::Label>(view_.Lbl_Title)) l->text = TitleLabel();
  if (!pick) {
    // The login listed no section: nothing can be entered, and neither the
    // chosen section of an earlier login nor the saved choice is touched.
    h.log.Warning("SelServer: the login reply lists no section; nothing to enter");
    // Both copies of the choice are cleared, so the enter button does nothing and SendEnterSection
    // finds no section. The early return below skips the save, which keeps the id stored on the
    // device for the next login.
    chosen_.reset();
    data.SetGameAttribute(GameAttributeName::SelectServer, std::monostate{});
    if (auto* sp = h.scene.Get<host::Sprite>(view_.Sp_State)) sp->spriteName.clear();
    if (auto* l = h.scene.Get<host::Label>(view_.Lbl_SelSvrInfo)) l->text = Bold(kNoSectionText);
    return;
  }
  // An unsound record only causes a warning; it is still chosen and shown, and can be entered.
  if (!IsSoundSection(*pick))
    h.log.Warning("SelServer: section \"" + (*pick)[SectionInfo::SectionID].text() +
                  "\" has fields out of place (a blank field in its record); requests go to the default server");
  // Both places hold the same shared record, and they must change together: OnClick tests chosen_,
  // but the request reads the attribute.
  chosen_ = pick;
  data.SetGameAttribute(GameAttributeName::SelectServer, pick);
  if (auto* sp = h.scene.Get<host::Sprite>(view_.Sp_State))
    sp->spriteName = StatusSprite((*pick)[SectionInfo::SectionStatus]);
  if (auto* l = h.scene.Get<host::Label>(view_.Lbl_SelSvrInfo)) l->text = SectionLabel(*pick);
  // The requested id is saved, not the SectionID of the record picked, so the two differ after a
  // fallback to the first section.
  rt_.Get<GameSaveManager>().SaveSelectSectionID(id);
}

void SelServerCtrl::BtnSelServerClick() {
  auto& scene = HostRef().scene;
  // A live popup blocks a second one. Whoever destroys it also resets popup_, after which the list
  // can be opened again.
  if (scene.IsAlive(popup_) || view_.Sp_ServerListBg.IsNull()) return;
  popup_ = scene.Clone(view_.Sp_ServerListBg, view_.Anchor);
  if (popup_.IsNull()) return;
  scene.SetName(popup_, "Sp_ServerListBg");
  scene.SetLocalPosition(popup_, host::Vec3{0, 680, 0});
  ListenClick(scene.FindChild(popup_, "Btn_Close"));

  auto list = rt_.Data().Sections();
  // Each grid gets its own clone for every non-null section. A missing grid is logged and skipped,
  // so the other one is still filled.
  for (std::string_view gridPath : {kLoginGrid, kAllGrid}) {
    host::ObjRef grid = scene.FindChild(popup_, gridPath);
    if (grid.IsNull()) {
      HostRef().log.Error("data/panels/SelServer.json: no grid \"" + std::string(gridPath) + "\" in Sp_ServerListBg");
      continue;
    }
    if (list && !view_.Sp_ChildServer.IsNull())
      for (const auto& s : *list) {
        if (!s) continue;
        host::ObjRef row = scene.Clone(view_.Sp_ChildServer, grid);
        SetSectionInfo(row, *s);
      }
    // The layout runs once, after the last row is in place.
    scene.Reposition(grid);
  }
}

void SelServerCtrl::SetSectionInfo(host::ObjRef row, const SectionInfo& info) {
  auto& scene = HostRef().scene;
  if (row.IsNull()) return;
  // The row itself is the click target, and its name is the only link back to the section, so it
  // must be set for OnClick to find the id.
  ListenClick(row);
  scene.SetName(row, std::string(kRowNamePrefix) + info[SectionInfo::SectionID].text());
  if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, "Sp_State")))
    sp->spriteName = StatusSprite(info[SectionInfo::SectionStatus]);
  if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Sp_ServerInfo"))) l->text = SectionLabel(info);
  if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Lbl_TheTitle"))) l->text = TitleLabel();
}

void SelServerCtrl::OnClick(host::ObjRef widget) {
  auto& h = HostRef();
  // Clicks are told apart by object name alone. A widget without a name gives "", which matches no
  // branch.
  const std::string name = h.scene.GetName(widget).value_or("");
  if (name == "Btn_SelServer") {
    BtnSelServerClick();
  } else if (name == "Btn_Close") {
    h.scene.Destroy(popup_);
    popup_ = {};
  } else if (name.compare(0, kRowPrefix.size(), kRowPrefix) == 0) {
    // "Sp_ChildServer_7" gives "7"; a name with nothing after the prefix gives an empty id. The id
    // is copied out before the popup that owns the row is destroyed.
    const std::string id = name.size() > kRowNamePrefix.size() ? name.substr(kRowNamePrefix.size()) : std::string();
    SetSelServerInfo(Value(id));
    h.scene.Destroy(popup_);
    popup_ = {};
  } else if (name == "Btn_ServerLogin") {
    // The section's status plays no part: the server decides.
    if (chosen_) SendEnterSection();
  } else if (name == "Btn_Back") {
    rt_.Get<SceneUIManager>().ExitPanel();
    rt_.Get<ChannelManager>().Login();
    h.channelCallback.islogin = false;
    h.channelCallback.ReLoginStart();
  }
}

// The SelectServer attribute is left alone here. The role creation path relies on that:
// SendEnterSectionOk calls Close and then opens RegNickName, which may still send EnterSection for
// the same section.
void SelServerCtrl::Close() {
  HostRef().scene.Destroy(popup_);
  popup_ = {};
  chosen_.reset();
}

// Ties the request to this panel and to the enter button's guard, so a second click while one is
// in flight sends nothing.
bool SelServerCtrl::SendEnterSection() { return SendEnterSection({obj_, ButtonGuard(kEnterGuard, obj_)}); }

bool SelServerCtrl::SendEnterSection(RequestOrigin origin) {
  auto& data = rt_.Data();
  // Reads the stored attribute rather than chosen_, because Close may already have reset chosen_
  // when another screen calls this.
  auto section = data.SelectServer();
  if (!section) {
    error(HostRef().log, "SelServer: EnterSection without a chosen section");
    return false;
  }
  // The user id is sent and also captured by the callback, so that the reply can be compared with
  // whoever is logged in when it arrives.
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  const std::string sectionId = (*section)[SectionInfo::SectionID].text();
  const std::string session = data.GetValue(GameAttributeName::Session).text();
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_EnterSection,
                                           {{"userID", uid}, {"sectionID", sectionId}, {"session", session}},
                                           std::move(origin),
                                           [this, uid](const BoundReply& r) { SendEnterSectionOk(r, uid); });
}

std::optional<PlayerStateLoad> SelServerCtrl::ReadPlayerState(const host::JsonNode& root, std::string* missing) {
  // Records the first part that fails and ends the read. The required parts are tested before the
  // load is built, so a caller gets a full result or none.
  auto fail = [&](std::string_view key) -> std::optional<PlayerStateLoad> {
    if (missing) *missing = std::string(key);
    return std::nullopt;
  };
  if (!root.IsObject()) return fail("the reply object");
  auto game = root.Get("game");
  if (!game || game->Kind() != host::JsonKind::String) return fail("game");
  auto sudoku = root.Get("sudoku");
  if (!sudoku || !sudoku->IsObject()) return fail("sudoku");
  auto timer = root.Get("timer");
  if (!timer || !timer->IsObject()) return fail("timer");
  auto role = root.Get("role");
  if (!role || !role->IsArray()) return fail("role");
  auto chapter = root.Get("chapter");
  if (!chapter || !chapter->IsObject()) return fail("chapter");

  PlayerStateLoad load;
  load.game = TextOf(game);
  load.squadDefault = Member(*sudoku, "default");
  load.s1 = Member(*sudoku, "s1");
  load.s2 = Member(*sudoku, "s2");
  load.s3 = Member(*sudoku, "s3");
  load.idleChapter = Member(*timer, "chapter");
  // This "timer" is a member inside the timer object, not the object itself.
  load.idleWarId = Member(*timer, "timer");
  load.idleTime = Member(*timer, "t");
  load.idleFirst = Member(*timer, "f");
  // Without text, run and runj keep the defaults of PlayerStateLoad instead of becoming an empty
  // value.
  if (auto t = root.Get("run"); t && t->Text()) load.run = Value(*t->Text());
  if (auto t = root.Get("runj"); t && t->Text()) load.runj = Value(*t->Text());
  Members(root.Get("expbook"), load.expbook);
  Members(root.Get("goldbook"), load.goldbook);
  Members(root.Get("reel"), load.reel);
  Members(root.Get("magicbox"), load.magicbox);
  Members(root.Get("stone"), load.stone);
  const size_t n = role->Count();
  load.role.reserve(n);
  // A null element becomes "" rather than being dropped, so each entry keeps its index from the
  // reply.
  for (size_t i = 0; i < n; ++i) load.role.push_back(TextOf(role->At(i)));
  Members(chapter, load.chapter);
  load.gallery = Member(root, "gallery");
  load.skill = Member(root, "skill");
  Members(root.Get("prop"), load.prop);
  load.orderID = Member(root, "orderID");
  load.chgConfID = Member(root, "chgConfID");
  load.roleCTime = Member(root, "roleCTime");
  return load;
}

void SelServerCtrl::SendEnterSectionOk(const BoundReply& r, const std::string& uid) {
  auto& h = HostRef();
  log(h.log, "SelServer: EnterSection reply " + std::string(r.Text()));
  if (r.Id() != NetConst::ENTER_SECTION) return;
  auto root = r.Object();
  // A reply that holds no object ends here without a message to the player.
  if (!root) return;
  // Another account has logged in since: this state is not the player's.
  if (rt_.Data().GetValue(GameAttributeName::UserID).text() != uid) {
    warn(h.log, "SelServer: EnterSection reply for user " + uid + " after another login; ignored");
    return;
  }
  // A missing result reads as "", which is neither success nor the no-role case and so ends in the
  // general message at the bottom.
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (result == "200") {
    std::string missing;
    auto load = ReadPlayerState(*root, &missing);
    if (!load) {
      // A success without the player's state would open the game on an
      // empty (or the previous) player: refuse it and keep the screen.
      error(h.log, "SelServer: EnterSection reply without \"" + missing + "\"; the player state was not loaded");
      if (r.ScreenAlive()) ui.ShowMsgInfo(MsgCode::SECTION_LOGIN_FAIL);
      return;
    }
    // The server's state of the player becomes the client's copy in any case;
    // entering the game happens only from the screen that asked, while the
    // player is still on it.
    auto& data = rt_.Data();
    if (!data.LoadPlayerState(*load)) {
      // The store refused the player record (a field out of range): there is
      // no player to enter the game with.
      error(h.log, "SelServer: EnterSection reply with a refused player record; the game was not entered");
      if (r.ScreenAlive()) ui.ShowMsgInfo(MsgCode::SECTION_LOGIN_FAIL);
      return;
    }
    // Two tests are used on purpose: messages need the asking screen to be alive, while changing
    // screens needs it to be the one the player is on.
    if (!r.ScreenCurrent()) {
      log(h.log, "SelServer: the player left before the section was entered; staying");
      return;
    }
    rt_.Get<ChannelManager>().SetGameSever();
    rt_.Get<NoviceGuidance>().InitGuide();
    // A RegNickNamePanel still in the scene marks a role that has just been created. Its
    // CreateRole report goes out before the Login report, and the look-up happens before Main is
    // opened.
    if (!h.scene.Find("RegNickNamePanel").IsNull()) data.outInGame(ASceneValueType::CreateRole);
    rt_.Get<CtrlManager>().Open(CtrlName::Main);
    data.outInGame(ASceneValueType::Login);
    return;
  }
  // No role exists in this section yet. Close removes the popup and chosen_ before role creation
  // opens over this screen's flow.
  if (host::ToNumber(result) == MsgCode::NO_SECTION_DATA) {
    if (!r.ScreenCurrent()) return;
    Close();
    rt_.Get<CtrlManager>().Open(CtrlName::RegNickName);
    return;
  }
  // Other result codes double as ids of the message to show.
  if (r.ScreenAlive()) ui.ShowMsgInfo(ExcelId(result));
}

std::shared_ptr<SectionInfo> SelServerCtrl::ParseSection(std::string_view text) {
  auto r = std::make_shared<SectionInfo>();
  size_t k = 0, i = 0;
  // Empty text gives a record with no field set, not a null pointer.
  if (text.empty()) return r;
  while (k < SectionInfo::kSize) {
    size_t j = text.find(';', i);
    std::string_view f = text.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    // A blank field leaves its slot unset but still advances k. "7;;x" therefore fills slots 0 and
    // 2. Text after the last of the kSize slots is ignored.
    if (!f.empty()) (*r)[k] = Value(f);
    ++k;
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return r;
}

std::optional<std::string> SelServerCtrl::SectionOpenDay(const SectionInfo& info) {
  const std::string* t = info[SectionInfo::SectionDate].textPtr();
  std::string s = t ? *t : info[SectionInfo::SectionDate].text();
  // yyyy-MM-dd, then nothing or a time part after a blank.
  if (s.size() < 10 || !TwoDigits(s, 0) || !TwoDigits(s, 2) || s[4] != '-' || !TwoDigits(s, 5) || s[7] != '-' ||
      !TwoDigits(s, 8) || (s.size() > 10 && s[10] != ' '))
    return std::nullopt;
  const int month = (s[5] - '0') * 10 + (s[6] - '0');
  const int day = (s[8] - '0') * 10 + (s[9] - '0');
  // The first four characters are known to be digits here, so stoi has a number to read and cannot
  // overflow.
  const int year = std::stoi(s.substr(0, 4));
  // February is given 29 days so that the leap test below decides alone. "2015-02-29" passes the
  // table and fails there; 2000 counts as a leap year, 1900 does not.
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[static_cast<size_t>(month - 1)]) return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  return s.substr(0, 10) + " 00:00:00";
}

bool SelServerCtrl::IsSoundSection(const SectionInfo& info) {
  if (!info[SectionInfo::SectionID].whole() || !info[SectionInfo::SectionStatus].present()) return false;
  // A section without a server URL is accepted, but a value in that slot that does not look like a
  // URL means the fields have shifted. The date is tested last for the same reason.
  const Value& url = info[SectionInfo::AppServer];
  if (url.present() && !GameNetManager::LooksLikeUrl(url.text())) return false;
  return SectionOpenDay(info).has_value();
}

}  // namespace game
