/*
 * Lets a new player pick a leader model and a nickname, then registers the role and enters the
 * section. ChangeRole keeps up to two holders, the one shown and the one sliding out, and records
 * the shown leader's id for the registration. The busy flag blocks the arrows until TweenOver has
 * removed the outgoing holder. Pressing start checks the input and sends one request under a
 * guard; its reply either continues into the section entry under the same guard name or shows the
 * result as a message.
 */
#include "Controller/RegNickNameCtrl.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "Common/NetConst.h"
#include "Common/NetText.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SelServerCtrl.h"
#include "Logic/ChannelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/RegNickNamePanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Texts a nickname may not contain (compared in lower case): they would
// break the records and lists the nickname travels in.
constexpr std::array<std::string_view, 8> kForbidden = {"delete", "'", "\"", ",", ";", "|", ":", "="};
constexpr std::string_view kCloneSuffix = "(Clone)";

// Lowers byte by byte. The cast to unsigned char is required because std::tolower is undefined for
// negative values, which the bytes of non-ASCII text can be.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

RegNickNameCtrl::RegNickNameCtrl(Runtime& rt)
    : ScreenController(rt, "RegNickName"), view_(rt.Get<RegNickNamePanel>()) {}

void RegNickNameCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  InitAssetBundle();
  // No earlier holder is alive at this point, so the first leader appears in place without a slide
  // and the direction has no effect.
  ChangeRole(true);
  InitEventListener();
}

void RegNickNameCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.ShowRole = pb->GetGameObject("ShowRole");
  if (view_.ShowRole.IsNull()) HostRef().log.Error("data/panels/RegNickName.json: no template \"ShowRole\"");
}

void RegNickNameCtrl::InitEventListener() {
  ListenClick(view_.Btn_Left);
  ListenClick(view_.Btn_Right);
  ListenClick(view_.Btn_StartGame);
}

void RegNickNameCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Left") {
    if (index_ > 1 && !busy_) {
      --index_;
      ChangeRole(false);
    }
  } else if (name == "Btn_Right") {
    // The index counts from 1, so the last leader has the index equal to the list's size, and the
    // arrows stop at either end instead of wrapping round.
    if (index_ < static_cast<int>(GetLeaderInfo().size()) && !busy_) {
      ++index_;
      ChangeRole(true);
    }
  } else if (name == "Btn_StartGame") {
    SendSectionRegister();
  }
}

// Clearing the busy flag here matters when the screen closes in mid-slide: otherwise the arrows
// could stay blocked at the next opening.
void RegNickNameCtrl::Close() {
  index_ = kFirstIndex;
  cur_ = {};
  prev_ = {};
  busy_ = false;
  roleId_.clear();
}

// The list holds pointers to the view's rows, not copies, so it is valid only as long as those
// rows are.
ExcelRowList RegNickNameCtrl::GetLeaderInfo() const {
  ExcelRowList list;
  for (const auto& [key, row] : view_.GetLeaderTab()) list.push_back(row);
  return list;
}

std::optional<host::Asset> RegNickNameCtrl::CreateSkeletalRole(std::optional<std::string_view> model) {
  // A missing, blank or literal "null" model name counts as no model and never reaches the loader.
  if (!model || Trim(*model).empty() || *model == "null") return std::nullopt;
  auto& assets = HostRef().assets;
  const std::string name(*model);
  auto pack = assets.LoadPack(name);
  if (!pack) return std::nullopt;
  auto asset = assets.LoadAsset(*pack, name);
  // The model stays; only the pack's handle goes.
  assets.Unload(*pack, false);
  if (!asset || asset->kind != host::Asset::Kind::Model) return std::nullopt;
  return asset;
}

void RegNickNameCtrl::ChangeRole(bool right) {
  auto& h = HostRef();
  auto& scene = h.scene;
  if (view_.ShowRole.IsNull() || view_.Sp_SelRoleBg.IsNull()) return;
  // Only one outgoing holder is remembered. A second change during a slide would overwrite it and
  // leave the older holder in the scene, which is why OnClick checks the busy flag first.
  prev_ = cur_;
  cur_ = scene.Clone(view_.ShowRole, view_.Sp_SelRoleBg);
  scene.SetName(cur_, "ShowRole");
  const bool sliding = scene.IsAlive(prev_);
  if (sliding) {
    if (host::Tween* t = scene.AddTween(cur_, host::TweenKind::Position)) {
      // Both holders travel the same way: for right, the new one moves from -300 to 0 while the
      // old one moves from 0 to 300.
      t->from = host::Vec3{right ? -300.0 : 300.0, 0, 0};
      t->to = host::Vec3{0, 0, 0};
      t->duration = kSlideSeconds;
      scene.SampleTween(cur_, host::TweenKind::Position);
    }
  }

  const ExcelRowList leaders = GetLeaderInfo();
  if (index_ >= 1 && index_ <= static_cast<int>(leaders.size())) {
    const ExcelRow* row = leaders[static_cast<size_t>(index_ - 1)];
    // The id is taken before the model is loaded, so a leader whose model is missing can still be
    // registered.
    roleId_ = std::string(row->Get("MonsterId").value_or(""));
    auto modelName = row->Get("MonsterModel");
    if (auto asset = CreateSkeletalRole(modelName)) {
      host::ObjRef model = scene.Clone(asset->prefab, cur_);
      std::string n = scene.GetName(model).value_or("");
      // Strips the suffix from the clone's name, so "Hero(Clone)" becomes "Hero"; the size test
      // keeps the subtraction from wrapping on shorter names.
      if (n.size() >= kCloneSuffix.size() && n.compare(n.size() - kCloneSuffix.size(), kCloneSuffix.size(), kCloneSuffix) == 0)
        n.erase(n.size() - kCloneSuffix.size());
      scene.SetName(model, n);
      scene.SetLocalPosition(model, host::Vec3{0, -86, 0});
      scene.SetLocalScale(model, host::Vec3{130, 130, 1});
      if (h.assets.IsHaveAnimation(model, "idle")) {
        if (auto* anim = scene.Get<host::SkeletalAnimation>(model)) anim->PlayAnimation("idle", true);
      } else {
        error(h.log, n + "-->>没有idle动作，请美术修改!");
      }
      if (auto* order = scene.Add<host::RenderOrder>(model)) order->queue = 7;
    } else {
      error(h.log, "没有-->>" + std::string(modelName.value_or("")));
    }
  } else {
    error(h.log, "没有这个主角");
  }

  if (sliding) {
    // The holder still carries its finished slide-in: start a fresh tween.
    scene.RemoveTween(prev_, host::TweenKind::Position);
    if (host::Tween* t = scene.AddTween(prev_, host::TweenKind::Position)) {
      t->from = host::Vec3{0, 0, 0};
      t->to = host::Vec3{right ? 300.0 : -300.0, 0, 0};
      t->duration = kSlideSeconds;
      t->onFinished.push_back([this](host::ObjRef) { TweenOver(); });
      // Set only once the outgoing tween exists, because that tween's end is what clears the flag.
      busy_ = true;
    }
  }
}

// Runs when the outgoing slide ends: removes that holder and frees the arrows for the next change.
void RegNickNameCtrl::TweenOver() {
  HostRef().scene.Destroy(prev_);
  prev_ = {};
  busy_ = false;
}

// Returns the first reason for refusal. A name of blanks alone counts as empty; after the shield
// check, the forbidden texts are searched for anywhere in the lowered name, so both "a;b" and
// "MyDELETE" are refused.
std::optional<int> RegNickNameCtrl::CheckNickName(std::string_view typed) const {
  const std::string trimmed = Trim(typed);
  if (trimmed.empty()) return MsgCode::NICK_NAME_NO_NULL;
  if (HostRef().game.IsShieldName(typed)) return MsgCode::ERROR_NICKNAME;
  const std::string lower = Lower(trimmed);
  for (std::string_view f : kForbidden)
    if (lower.find(f) != std::string::npos) return MsgCode::ERROR_NICKNAME;
  return std::nullopt;
}

void RegNickNameCtrl::SendSectionRegister() {
  auto& h = HostRef();
  auto& data = rt_.Data();
  auto* input = h.scene.Get<host::TextInput>(view_.Ipt_Name);
  const std::string typed = input ? input->value : std::string();
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  auto section = data.SelectServer();
  auto& ui = rt_.Get<SceneUIManager>();

  // The order decides what the player sees: an empty name is reported first, a missing user id
  // only logs and stops, and a name that is not allowed is reported after that.
  auto refused = CheckNickName(typed);
  if (refused && *refused == MsgCode::NICK_NAME_NO_NULL) {
    ui.ShowMsgInfo(*refused);
    return;
  }
  if (Trim(uid).empty()) {
    error(h.log, "userID怎么可能是空的!");
    return;
  }
  if (refused) {
    ui.ShowMsgInfo(*refused);
    return;
  }
  if (!section) {
    error(h.log, "RegNickName: no chosen section to create the role in");
    return;
  }
  // The button stays busy through the role's creation and the entry that
  // follows it: a second press sends neither again.
  auto& net = rt_.Get<GameNetManager>();
  // The guard is built from the button's key and this panel object, and the same pair is rebuilt
  // from the reply's screen for the section entry.
  const std::string guard = ButtonGuard(kStartGuard, obj_);
  if (net.InFlight(guard)) return;
  QueryBuilder q;
  q.Add("name", typed).Add("userID", uid).Add("sectionID", (*section)[SectionInfo::SectionID].text()).Add("roleID", roleId_);
  log(h.log, "NetStr-->>" + q.Text());
  net.Request(NetConst::Server_FunName_SectionRegister, q, {obj_, guard},
              [this](const BoundReply& r) { SendSectionRegisterOK(r); });
}

void RegNickNameCtrl::SendSectionRegisterOK(const BoundReply& r) {
  auto& h = HostRef();
  log(h.log, "RegNickName: SectionRegister reply " + std::string(r.Text()));
  // A reply with another id, or one that does not parse to an object, ends here without a message
  // to the player.
  if (r.Id() != NetConst::RIGESTER) return;
  auto root = r.Object();
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result == "200") {
    // The role exists on the server now; entering it is this screen's to do
    // only while the player is still on it.
    if (!r.ScreenCurrent()) {
      log(h.log, "RegNickName: role created after the player left role creation; not entering");
      return;
    }
    rt_.Get<SelServerCtrl>().SendEnterSection({r.Screen(), ButtonGuard(kStartGuard, r.Screen())});
    rt_.Get<ChannelManager>().StartSectionLevel("1-1");
    return;
  }
  // Any result other than "200" is used as the message's id. Being alive is enough here, whereas
  // entering the section above requires the screen to be current.
  if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
}

}  // namespace game
