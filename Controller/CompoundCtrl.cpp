/*
 * Fuses two monsters: the picker fills a main and a vice slot, the pair is looked up as a recipe,
 * and the preview window is handed the pair, the result, the cost and the recipe id. The steps
 * share their state through the panel object: ShowEndLook writes the recipe result there after a
 * pick, and the fuse button and the animation read it back later. A slot id of 0 means an empty
 * slot, and a SendID of -1 means no recipe. After a fusion the slot ids are emptied first, while
 * the result fields must last until the animation has used them.
 */
#include "Controller/CompoundCtrl.h"

#include <string>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SelMonsterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/CompoundPanel.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterFace.h"
#include "View/WndComPreviewPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
const std::string kNone = "...";
}

CompoundCtrl::CompoundCtrl(Runtime& rt) : ScreenController(rt, "Compound"), view_(rt.Get<CompoundPanel>()) {
  rt.Get<SelMonsterCtrl>().SetClient(SceneUIManager::CompoundPanel, this);
  rt.Get<MonsterDetailsCtrl>().SetCompoundSelection(this);
}

// The routine and both registrations point at this controller, so they are ended here; an
// animation resumed later would otherwise run on a destroyed object.
CompoundCtrl::~CompoundCtrl() {
  if (anim_) rt_.Host().scheduler.StopRoutine(anim_);
  rt_.Get<SelMonsterCtrl>().SetClient(SceneUIManager::CompoundPanel, nullptr);
  rt_.Get<MonsterDetailsCtrl>().SetCompoundSelection(nullptr);
}

void CompoundCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  // An animation left from an earlier opening works on the old widgets, so it ends before the new
  // screen is set up.
  if (anim_) HostRef().scheduler.StopRoutine(anim_);
  anim_ = 0;
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void CompoundCtrl::InitPanel() { RefreshSoulNum(); }

void CompoundCtrl::InitEventListener() {
  for (host::ObjRef b : {view_.Btn_Back, view_.Btn_AddMainMonster, view_.Btn_AddViceMonster, view_.Btn_EndLook,
                         view_.Btn_Compount, view_.Btn_Recipe})
    ListenClick(b);
}

// The id stays set after the routine has run out, so a non-zero id is not enough and the scheduler
// is asked as well.
bool CompoundCtrl::Animating() const { return anim_ != 0 && HostRef().scheduler.IsRoutineRunning(anim_); }

void CompoundCtrl::RefreshSoulNum() {
  if (!view_.m_UserGameData) return;
  MonsterFace::SetText(HostRef().scene, view_.Label_SNUM, Bold((*view_.m_UserGameData)[UserGameData::SoulNum].text()));
}

// Switches a slot between its filled and its empty look: the icon, star and ji widgets are shown
// exactly when the Sprite and Lbl_Type children are hidden. Emptying also resets the frame and the
// name; filling leaves those to the MonsterFace::Show call that follows in ShowSlot.
void CompoundCtrl::ShowOrHideMonsterInfo(host::ObjRef slot, bool show) {
  auto& scene = HostRef().scene;
  const MonsterFace::Slot s = MonsterFace::Of(scene, slot);
  if (!show) MonsterFace::SetSprite(scene, s.frame, "Common_Quality_0");
  for (host::ObjRef w : {s.icon, s.star, s.ji}) scene.SetActive(w, show);
  scene.SetActive(scene.FindChild(slot, "Sprite"), !show);
  scene.SetActive(scene.FindChild(slot, "Lbl_Type"), !show);
  if (!show) MonsterFace::SetText(scene, s.name, "");
}

// An id that is not in the monster table leaves the slot as it was.
void CompoundCtrl::ShowSlot(host::ObjRef slot, int64_t ucid) {
  auto& scene = HostRef().scene;
  auto dic = rt_.Data().MonsterDic();
  auto it = dic ? dic->find(ucid) : MonsterMap::iterator{};
  if (!dic || it == dic->end() || !it->second) return;
  ShowOrHideMonsterInfo(slot, true);
  MonsterFace::Show(scene, rt_.Excel(), MonsterFace::Of(scene, slot), (*it->second)[UserMonster::MonsterID].i64());
}

// SelectMonsterTag was set by the button that opened the picker: true fills the main slot, false
// the vice slot. The result is looked up again after either pick, since it depends on both.
void CompoundCtrl::SelMonster(int64_t ucid) {
  if (view_.SelectMonsterTag) {
    view_.SelMainUCID = ucid;
    ShowSlot(view_.Btn_AddMainMonster, ucid);
  } else {
    view_.SelViceUCID = ucid;
    ShowSlot(view_.Btn_AddViceMonster, ucid);
  }
  ShowEndLook();
}

std::vector<int64_t> CompoundCtrl::PickerExcluded() const {
  std::vector<int64_t> out;
  if (view_.SelMainUCID) out.push_back(view_.SelMainUCID);
  if (view_.SelViceUCID) out.push_back(view_.SelViceUCID);
  return out;
}

// The slots hold ids of owned monsters while recipes are searched by MonsterID, so both are
// translated first. If either monster is unknown, a default RecipeFound comes back.
RecipeFound CompoundCtrl::GetComponentMonsterID() const {
  auto dic = rt_.Data().MonsterDic();
  if (!dic) return {};
  auto a = dic->find(view_.SelMainUCID), b = dic->find(view_.SelViceUCID);
  if (a == dic->end() || b == dic->end() || !a->second || !b->second) return {};
  return rt_.Get<FusionRecipes>().SearchMonsters((*a->second)[UserMonster::MonsterID].i64(),
                                                 (*b->second)[UserMonster::MonsterID].i64());
}

void CompoundCtrl::SetCostLabels(const std::string& cost, const std::string& exp) {
  auto& scene = HostRef().scene;
  MonsterFace::SetText(scene, view_.Lbl_CostSoul, Bold(cost));
  MonsterFace::SetText(scene, view_.Lbl_GetExp, Bold(exp));
}

// An incomplete pair only blanks the cost and experience labels and leaves the stored result
// fields untouched; the fuse button tests the slot ids before it reads those fields.
void CompoundCtrl::ShowEndLook() {
  auto dic = rt_.Data().MonsterDic();
  const bool filled = dic && dic->count(view_.SelMainUCID) && dic->count(view_.SelViceUCID);
  if (view_.SelMainUCID == 0 || view_.SelViceUCID == 0 || !filled) {
    SetCostLabels(kNone, kNone);
    return;
  }
  const RecipeFound found = GetComponentMonsterID();
  view_.CurEndLookMonsterID = found.preview;
  view_.CurEndLookCost = found.cost;
  view_.SendID = found.id;
  auto& excel = rt_.Excel();
  if (!excel.GetExcel_role(found.preview, "MonsterName")) {
    HostRef().log.Error(std::to_string(found.preview) + "在Role表中没有配置");
    return;
  }
  if (!found.Found()) {
    ShowOrHideMonsterInfo(view_.Btn_EndLook, false);
    SetCostLabels(kNone, kNone);
    return;
  }
  ShowEndLookTrue();
  // The rebate is taken from the experience of both monsters together: sums of 300 and 200 give
  // 500 times RebateExp.
  const double exp = (ExpSumOf(excel, *dic->at(view_.SelMainUCID)) + ExpSumOf(excel, *dic->at(view_.SelViceUCID))) *
                     CompoundPanel::RebateExp;
  SetCostLabels(host::NumberText(found.cost), host::NumberText(exp));
}

// Takes the monster from the view instead of a parameter, because the animation calls it again
// near its end to bring back the result it hid at its start.
void CompoundCtrl::ShowEndLookTrue() {
  auto& scene = HostRef().scene;
  const MonsterFace::Slot s = MonsterFace::Of(scene, view_.Btn_EndLook);
  scene.SetActive(s.icon, true);
  scene.SetActive(scene.FindChild(view_.Btn_EndLook, "Sprite"), false);
  MonsterFace::Show(scene, rt_.Excel(), s, view_.CurEndLookMonsterID);
}

void CompoundCtrl::OnClick(host::ObjRef widget) {
  auto& h = HostRef();
  const std::string name = h.scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  auto& ctrls = rt_.Get<CtrlManager>();
  // Handled before the animation check, so leaving still works while the animation runs.
  if (name == "Btn_Back") {
    ui.ExitPanel();
    return;
  }
  // The consumed pair is on its way out while the animation plays.
  if (Animating()) return;
  if (name == "Btn_AddMainMonster" || name == "Btn_AddViceMonster") {
    // Must be set before the pick comes back, because SelMonster reads it to choose the slot.
    view_.SelectMonsterTag = name == "Btn_AddMainMonster";
    ctrls.Open(CtrlName::SelMonster);
  } else if (name == "Btn_Recipe") {
    ctrls.Open(CtrlName::WndCompoundRecipe);
  } else if (name == "Btn_Compount") {
    if (view_.SelMainUCID == 0 || view_.SelViceUCID == 0) {
      ui.ShowMsgInfo(MsgCode::NEED_SELECT_MAINANDVICE);
      return;
    }
    if (view_.SendID == -1) {
      ui.ShowMsgInfo(MsgCode::CUR_NO_COMPOUND);
      return;
    }
    // Absent user data counts as 0 soul. A soul equal to the cost is enough: 120 against 120 goes
    // on, 119 stops with the message.
    const double soul = view_.m_UserGameData ? (*view_.m_UserGameData)[UserGameData::SoulNum].num() : 0;
    if (soul < view_.CurEndLookCost) {
      ui.ShowMsgInfo(MsgCode::SOUL_NOT_ENOUGH);
      return;
    }
    if (!rt_.Excel().GetExcel_role(view_.CurEndLookMonsterID, "MonsterName")) return;
    ctrls.Open(CtrlName::WndComPreview);
    auto& preview = rt_.Get<WndComPreviewPanel>();
    preview.SetSelMainUCID(view_.SelMainUCID);
    preview.SetSelViceUCID(view_.SelViceUCID);
    preview.SetCurEndLookMonsterID(view_.CurEndLookMonsterID);
    preview.SetCurEndLookCost(view_.CurEndLookCost);
    preview.SetSendID(view_.SendID);
  }
}

// Clears only the ids, so the fuse button refuses the spent pair. The pictures stay until the
// animation hides them, and SendID and CurEndLookMonsterID stay because the animation still reads
// them.
void CompoundCtrl::MergeApplied() {
  view_.SelMainUCID = 0;
  view_.SelViceUCID = 0;
}

// A running animation is stopped first, so that two never work on the same overlay. The liveness
// test holds this opening's panel by value, which ties the routine to that panel and not to one
// opened later.
void CompoundCtrl::StartCompoundAnimation(int64_t ucid) {
  auto& h = HostRef();
  if (anim_) h.scheduler.StopRoutine(anim_);
  host::RoutineOptions o;
  o.owner = this;
  o.name = "CompoundCtrl.PlayCompoundAnimation";
  host::ObjRef panel = obj_;
  o.alive = [&h, panel] { return h.scene.IsAlive(panel); };
  anim_ = h.scheduler.StartRoutine(PlayCompoundAnimation(ucid), std::move(o));
}

// Both variants last equally long: 1 + 1.7333 + 0.5 seconds for the plain one and 1 + 1 + 0.4 +
// 0.3333 + 0.5 for the other, 3.2333 in all. An early return, when a template or widget is
// missing, also skips the details window at the end.
host::Routine CompoundCtrl::PlayCompoundAnimation(int64_t ucid) {
  auto& h = HostRef();
  auto& scene = h.scene;
  ShowOrHideMonsterInfo(view_.Btn_EndLook, false);
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  const host::ObjRef overlayTemplate = pb ? pb->GetGameObject("CompoundAnimation") : host::ObjRef{};
  if (overlayTemplate.IsNull() || !scene.IsAlive(view_.Sp_CompoundBg)) co_return;
  if (scene.IsAlive(view_.m_CompoundAnimationObj)) scene.Destroy(view_.m_CompoundAnimationObj);
  host::ObjRef overlay = scene.Clone(overlayTemplate, view_.Sp_CompoundBg);
  scene.SetName(overlay, "CompoundAnimation");
  view_.m_CompoundAnimationObj = overlay;
  auto fade = [&](host::ObjRef w, double from, double to, double seconds) {
    // The flash is faded twice, so the earlier alpha tween goes before a new one is added.
    scene.RemoveTween(w, host::TweenKind::Alpha);
    if (auto* t = scene.AddTween(w, host::TweenKind::Alpha)) {
      t->fromAlpha = from;
      t->toAlpha = to;
      t->duration = seconds;
    }
  };
  fade(scene.FindChild(overlay, "Sp_PlayAnimationBg"), 0, 0.7, 1);
  const host::ObjRef flash = scene.FindChild(overlay, "Sp_PlayHighQualityAni");
  if (auto* sp = scene.Get<host::Sprite>(flash)) sp->enabled = false;
  co_await host::WaitSeconds{1};

  ShowOrHideMonsterInfo(view_.Btn_AddMainMonster, false);
  ShowOrHideMonsterInfo(view_.Btn_AddViceMonster, false);
  // An Effect cell of 1 in the recipe's row selects play_1 without the flash; other values select
  // play_4 with it.
  const bool plain = ReadNumber(Squads::CellText(rt_.Excel().GetExcel_Sacrifice(view_.SendID, "Effect"))) == 1;
  const host::ObjRef effectTemplate = pb ? pb->GetGameObject("hecheng") : host::ObjRef{};
  // A second has passed since the overlay was made, and ClearCompound may have destroyed it in
  // that time.
  if (effectTemplate.IsNull() || !scene.IsAlive(overlay)) co_return;
  host::ObjRef effect = scene.Clone(effectTemplate, overlay);
  scene.SetName(effect, "hecheng");
  scene.SetLocalScale(effect, host::Vec3{100, 100, 1});
  scene.SetLocalPosition(effect, host::Vec3{0, -460, 1});
  const std::string play = plain ? "play_1" : "play_4";
  if (h.assets.IsHaveAnimation(effect, play)) {
    if (auto* anim = scene.Get<host::SkeletalAnimation>(effect)) anim->PlayAnimation(play, false);
  } else {
    h.log.Error("hecheng-->>没有" + play + "动作，请美术修改特效!");
  }
  if (auto* order = scene.Add<host::RenderOrder>(effect)) order->queue = 30;
  if (plain) {
    co_await host::WaitSeconds{1.7333};
  } else {
    co_await host::WaitSeconds{1};
    if (auto* sp = scene.Get<host::Sprite>(flash)) sp->enabled = true;
    fade(flash, 0, 0.8, 0.4);
    co_await host::WaitSeconds{0.4};
    // The wait after this fade is shorter than the fade, so the result appears about 0.07 seconds
    // before the flash has died away.
    fade(flash, 0.8, 0, 0.4);
    co_await host::WaitSeconds{0.3333};
  }
  scene.Destroy(effect);
  ShowEndLookTrue();
  co_await host::WaitSeconds{0.5};
  rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
  rt_.Get<MonsterDetailsPanel>().SetCurMonsterUcid(Value(ucid));
}

// Resets the result along with the slot ids, so a later click finds neither a pair nor a recipe.
// The overlay goes here too, since the animation removes only its effect and leaves the overlay
// standing.
void CompoundCtrl::ClearCompound() {
  auto& scene = HostRef().scene;
  ShowOrHideMonsterInfo(view_.Btn_EndLook, false);
  view_.SelMainUCID = view_.SelViceUCID = 0;
  view_.CurEndLookMonsterID = 0;
  view_.CurEndLookCost = 0;
  view_.SendID = -1;
  SetCostLabels(kNone, kNone);
  if (scene.IsAlive(view_.m_CompoundAnimationObj)) scene.Destroy(view_.m_CompoundAnimationObj);
  view_.m_CompoundAnimationObj = {};
}

}  // namespace game
