#include "Controller/GuideCtrl.h"

#include <array>

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/IdleRules.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GuidePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr const char* kScreen = "Guide";
constexpr int kDepthRaise = 204;
constexpr double kBoxScale = 1.1;
constexpr int kModelQueue = 50;
constexpr double kPortraitRise = 0.1;

bool IsNull(std::string_view cell) { return cell == "null" || cell.empty(); }

// "x;y" -> two numbers; nothing unless both are there.
std::optional<std::pair<double, double>> TwoNumbers(std::string_view cell) {
  auto parts = FormatTab(cell, ';');
  if (parts.size() < 2) return std::nullopt;
  return std::make_pair(Value(parts[0]).num(), Value(parts[1]).num());
}
}  // namespace

GuideCtrl::GuideCtrl(Runtime& rt) : ScreenController(rt, kScreen), view_(rt.Get<GuidePanel>()) {
  rt.Get<GameNetManager>().SetEndListener([this](uint64_t id, bool ok) { OnRequestEnded(id, ok); });
}

GuideCtrl::~GuideCtrl() {
  auto& h = rt_.Host();
  if (rt_.Has<GameNetManager>()) rt_.Get<GameNetManager>().SetEndListener({});
  h.scheduler.StopOwner(this);
  // The captured button's guide handler points at this object.
  if (!view_.CurButtonObj.IsNull()) h.scene.ClearGuideCapture(view_.CurButtonObj);
}

// ---------------------------------------------------------------- opening and closing

bool GuideCtrl::IsOpen() const {
  auto& h = rt_.Host();
  return h.scene.IsAlive(obj_) || (h.panels.IsPending(kScreen) && !cancelBuild_);
}

void GuideCtrl::Request(int64_t step) {
  auto& h = rt_.Host();
  if (h.scene.IsAlive(obj_)) {
    // Only one overlay: a live one moves to the step asked for.
    if (view_.GetCurID() != step) ShowStep(step);
    return;
  }
  if (!h.panels.IsPending(kScreen)) Awake();
  cancelBuild_ = false;
  view_.SetCurID(step);
}

void GuideCtrl::ShowStep(int64_t step) {
  PutBack();
  RestoreDepths();
  HideHighlight();
  view_.SetCurID(step);
  ShowGuideInfo();
}

void GuideCtrl::Reset() {
  watch_ = PressWatch{};
  waitingButton_ = false;
  ++buttonGen_;
  DestroyOverlay();
}

void GuideCtrl::DestroyOverlay() {
  auto& h = rt_.Host();
  ++stepGen_;
  if (h.panels.IsPending(kScreen)) cancelBuild_ = true;
  if (!h.scene.IsAlive(obj_)) return;
  // A screen's widget held by the overlay goes home first, or it would die with it.
  PutBack();
  RestoreDepths();
  h.methods.Call(view_.PanelName() + ".OnDestroy", {std::string()});
  h.scene.Destroy(obj_);
  obj_ = {};
}

void GuideCtrl::OnCreate(host::ObjRef obj) {
  if (cancelBuild_) {
    cancelBuild_ = false;
    rt_.Host().methods.Call(view_.PanelName() + ".OnDestroy", {std::string()});
    rt_.Host().scene.Destroy(obj);
    return;
  }
  // An overlay already up (a second build slipped through): keep the newest.
  if (rt_.Host().scene.IsAlive(obj_) && obj_ != obj) {
    PutBack();
    RestoreDepths();
    rt_.Host().scene.Destroy(obj_);
  }
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void GuideCtrl::InitEventListener() { ListenClick(view_.Btn_NextGuide); }

// ---------------------------------------------------------------- step cells and paths

std::string GuideCtrl::Cell(std::string_view column) const {
  auto v = rt_.Excel().GetExcel_Guide(view_.GetCurID(), column);
  return v ? std::string(*v) : std::string("null");
}

host::ObjRef GuideCtrl::UsePanelObj() const {
  std::string use = Cell("UsePanel");
  if (IsNull(use)) return {};
  return rt_.Host().scene.Find(use);
}

host::ObjRef GuideCtrl::Resolve(std::string_view path) const {
  auto& scene = rt_.Host().scene;
  if (IsNull(path)) return {};
  if (path.starts_with("UIRoot/")) return scene.Find(path);
  host::ObjRef panel = UsePanelObj();
  host::ObjRef r = scene.IsAlive(panel) ? scene.FindChild(panel, path) : host::ObjRef{};
  if (r.IsNull()) {
    std::string_view first = path.substr(0, path.find('/'));
    if (first.ends_with("Panel")) r = scene.Find(path);
  }
  return r;
}

// ---------------------------------------------------------------- showing a step

void GuideCtrl::StartStepRoutine(host::Routine r, const char* name, uint64_t gen) {
  host::RoutineOptions opt;
  opt.owner = this;
  opt.name = name;
  // A routine of a step that is no longer shown, or of a dead overlay, drops.
  opt.alive = [this, gen] { return gen == stepGen_ && rt_.Host().scene.IsAlive(obj_); };
  rt_.Host().scheduler.StartRoutine(std::move(r), std::move(opt));
}

void GuideCtrl::ShowGuideInfo() {
  auto& scene = rt_.Host().scene;
  uint64_t gen = ++stepGen_;
  if (IsNull(Cell("Button"))) {
    scene.SetActive(view_.Pnl_DialogBox, true);
    ShowDialogBox();
    StartStepRoutine(ShowTween(gen), "GuideCtrl.ShowTween", gen);
  } else {
    scene.SetActive(view_.Pnl_DialogBox, false);
    double delay = Value(Cell("DelayTime")).num();
    StartStepRoutine(ShowGuideEffect(gen, delay), "GuideCtrl.ShowGuideEffect", gen);
  }
  ShowBoxBgAndEffect();
}

void GuideCtrl::ShowDialogBox() {
  auto& scene = rt_.Host().scene;
  std::string head = Cell("Head");
  if (head == "Me") {
    head.clear();
    if (auto leader = rt_.Data().GetLeaderInfo()) {
      const Value& id = (*leader)[UserMonster::MonsterID];
      if (auto icon = rt_.Excel().GetExcel_role(id.text(), "MonsterIcon")) head = std::string(*icon);
    }
  }
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_DialogHead)) sp->spriteName = head;
  if (auto* lb = scene.Get<host::Label>(view_.Sp_DialogDesc)) lb->text = Bold(Cell("GuideWords"));
  // The object the step talks about is lifted above the dark background; no
  // click is captured: "next" moves on.
  host::ObjRef show = Resolve(Cell("GuideShow"));
  if (scene.IsAlive(show)) Lift(show);
}

void GuideCtrl::Lift(host::ObjRef obj) {
  auto& scene = rt_.Host().scene;
  view_.CurButtonObj = obj;
  view_.ParentControl = scene.Parent(obj);
  laterSiblings_.clear();
  bool after = false;
  for (host::ObjRef c : scene.Children(view_.ParentControl)) {
    if (after) laterSiblings_.push_back(c);
    if (c == obj) after = true;
  }
  scene.SetParent(obj, view_.Pnl_Control);
  scene.SetActive(obj, false);
  scene.SetActive(obj, true);
}

void GuideCtrl::PutBack() {
  auto& scene = rt_.Host().scene;
  host::ObjRef obj = view_.CurButtonObj;
  if (scene.IsAlive(obj)) {
    scene.ClearGuideCapture(obj);
    if (scene.IsAlive(view_.ParentControl)) {
      scene.SetParent(obj, view_.ParentControl);
      // Back in its old place: the siblings that followed it follow it again.
      for (host::ObjRef s : laterSiblings_)
        if (scene.Parent(s) == view_.ParentControl) scene.SetParent(s, view_.ParentControl);
      scene.SetActive(obj, false);
      scene.SetActive(obj, true);
    } else {
      // Its screen died while the overlay held it: it goes with its screen.
      scene.Destroy(obj);
    }
  }
  view_.CurButtonObj = {};
  view_.ParentControl = {};
  laterSiblings_.clear();
}

host::Routine GuideCtrl::ShowTween(uint64_t gen) {
  (void)gen;
  auto& scene = rt_.Host().scene;
  if (auto* c = scene.Get<host::Collider>(view_.Btn_NextGuide)) c->enabled = false;
  host::ObjRef head = view_.Sp_DialogHead;
  if (scene.IsAlive(head)) {
    scene.RemoveTween(head, host::TweenKind::Position);
    scene.RemoveTween(head, host::TweenKind::Scale);
    if (auto* t = scene.AddTween(head, host::TweenKind::Position)) {
      t->from = {0, -13.8, 0};
      t->to = {0, 13.8, 0};
      t->duration = kPortraitRise;
    }
    if (auto* t = scene.AddTween(head, host::TweenKind::Scale)) {
      t->from = {0.6, 0.6, 1};
      t->to = {1.1, 1.1, 1};
      t->duration = kPortraitRise;
    }
    co_await host::WaitSeconds{kPortraitRise};
    if (auto* t = scene.GetTween(head, host::TweenKind::Scale)) {
      t->from = {1.1, 1.1, 1};
      t->to = {1, 1, 1};
      t->duration = 0.05;
      t->direction = 1;
      scene.ResetToBeginning(head, host::TweenKind::Scale);
      scene.PlayForward(head, host::TweenKind::Scale);
    }
    if (auto* t = scene.GetTween(head, host::TweenKind::Position)) {
      t->from = {0, 13.8, 0};
      t->to = {0, 3.8, 0};
      t->duration = 0.5;
      t->direction = 1;
      scene.ResetToBeginning(head, host::TweenKind::Position);
      scene.PlayForward(head, host::TweenKind::Position);
    }
  }
  if (auto* c = scene.Get<host::Collider>(view_.Btn_NextGuide)) c->enabled = true;
}

host::Routine GuideCtrl::ShowGuideEffect(uint64_t gen, double delay) {
  co_await host::WaitSeconds{delay};
  auto& h = rt_.Host();
  if (gen != stepGen_) co_return;
  host::ObjRef button = h.scene.IsAlive(UsePanelObj()) ? FindButton() : host::ObjRef{};
  if (!h.scene.IsAlive(button)) {
    // The screen or the button is not there: the step is skipped.
    OnNextGuideClick();
    co_return;
  }
  if (h.scene.ActiveInHierarchy(button) && !h.input.IsClickable(button)) {
    if (LeadsToABeatenBoss(button)) {
      // The fight this press leads to is won already (the boss was fought
      // while the lesson waited for the idle screen): its boss button never
      // takes a tap again there, so the lesson goes on past the press and
      // the boss tips it would open, to the lines that follow the fight.
      print(h.log, "GuideCtrl: step " + host::NumberText(view_.GetCurID()) +
                       " leads to a boss fight won already; the lesson goes on past it");
      OnNextGuideClick();
      co_return;
    }
    // A boss before its time: the overlay would hold the player before a
    // button that takes nothing. It steps aside and comes back once the
    // button takes a tap. (A button of a hidden window is lifted as it is:
    // it shows and takes taps once lifted.)
    print(h.log, "GuideCtrl: step " + host::NumberText(view_.GetCurID()) +
                     " waits for its button to take a tap; the screen stays free meanwhile");
    DestroyOverlay();
    waitingButton_ = true;
    const uint64_t bgen = ++buttonGen_;
    host::RoutineOptions opt;
    opt.owner = this;
    opt.name = "GuideCtrl.AwaitButton";
    opt.alive = [this, bgen] { return bgen == buttonGen_; };
    h.scheduler.StartRoutine(AwaitButton(bgen), std::move(opt));
    co_return;
  }
  Lift(button);
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_))
    pb->AddGuideClick(button, [this](host::ObjRef o) { OnButtonClick(o); });
  ShowBoxBgAndEffect(button);
}

bool GuideCtrl::LeadsToABeatenBoss(host::ObjRef button) const {
  auto& scene = rt_.Host().scene;
  if (Cell("UsePanel") != SceneUIManager::GameIdlePanel || scene.GetName(button).value_or("") != "Btn_StartBattle") return false;
  auto idle = rt_.Data().IdlePoint();
  auto chapters = rt_.Data().Chapters();
  if (!idle || !chapters) return false;
  const Value& war = (*idle)[CurIdlePonit::WarID];
  auto c = GameDataManager::GetChapterNum(war, 1), d = GameDataManager::GetChapterNum(war, 2),
       s = GameDataManager::GetChapterNum(war, 3);
  return c && d && s && CurLevelIsOpen(*chapters, *c, *d, *s);
}

host::ObjRef GuideCtrl::FindButton() {
  auto& scene = rt_.Host().scene;
  std::string abs = Cell("ButtonAbsPath");
  std::string path = IsNull(abs) ? Cell("Button") : abs;
  host::ObjRef at = Resolve(path);
  int64_t n = Value(Cell("Grid")).i64();
  if (n <= 0) return at;
  if (!scene.IsAlive(at) || scene.ChildCount(at) < n) return {};
  return scene.Child(at, static_cast<int>(n - 1));
}

void GuideCtrl::ShowBoxBgAndEffect(host::ObjRef t0) {
  auto& scene = rt_.Host().scene;
  std::string show = Cell("GuideShow");
  std::string boxPos = Cell("GuideBoxPos");
  std::string boxSize = Cell("GuideBoxSize");
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_GuidBox)) sp->enabled = !IsNull(show);

  host::ObjRef t;
  if (Value(Cell("Grid")).i64() > 0 && IsNull(boxPos))
    t = scene.IsAlive(view_.CurButtonObj) ? view_.CurButtonObj : Resolve(show);
  else
    t = Resolve(show);
  if (!scene.IsAlive(t) && scene.IsAlive(t0)) t = t0;
  bool hasTarget = scene.IsAlive(t);

  if (hasTarget && t != view_.GuideShowObj) {
    // A new target: the previous one gets its depths back before this one is raised.
    RestoreDepths();
    view_.GuideShowObj = t;
    for (host::PanelLayer* layer : scene.GetPanelLayersInChildren(t)) {
      view_.CurDepthTab.push_back(layer->depth);
      layer->depth += kDepthRaise;
    }
  }

  std::optional<host::Vec3> pos;
  if (auto xy = TwoNumbers(boxPos); !IsNull(boxPos) && xy)
    pos = host::Vec3{xy->first, xy->second, 0};
  else if (hasTarget)
    pos = scene.LocalPosition(t);
  if (pos) {
    scene.SetLocalPosition(view_.Sp_GuidBox, *pos);
    scene.SetLocalPosition(view_.Go_Head, *pos);
  }

  if (auto* box = scene.Get<host::Sprite>(view_.Sp_GuidBox)) {
    if (auto wh = TwoNumbers(boxSize); !IsNull(boxSize) && wh) {
      box->width = wh->first;
      box->height = wh->second;
    } else if (hasTarget) {
      double w = 0, hgt = 0;
      if (auto* sp = scene.Get<host::Sprite>(t)) {
        w = sp->width;
        hgt = sp->height;
      } else if (auto* c = scene.Get<host::Collider>(t)) {
        w = c->sizeX;
        hgt = c->sizeY;
      }
      box->width = w * kBoxScale;
      box->height = hgt * kBoxScale;
    }
  }

  double e = Value(Cell("EffectDirection")).num();
  if (e != -1) {
    scene.SetActive(view_.Go_Head, true);
    scene.SetLocalRotation(view_.Go_Head, {0, 0, e});
  } else {
    scene.SetActive(view_.Go_Head, false);
  }
}

void GuideCtrl::RestoreDepths() {
  auto& scene = rt_.Host().scene;
  if (scene.IsAlive(view_.GuideShowObj)) {
    auto layers = scene.GetPanelLayersInChildren(view_.GuideShowObj);
    for (size_t i = 0; i < layers.size() && i < view_.CurDepthTab.size(); ++i) layers[i]->depth = view_.CurDepthTab[i];
  }
  view_.GuideShowObj = {};
  view_.CurDepthTab.clear();
}

void GuideCtrl::HideHighlight() {
  auto& scene = rt_.Host().scene;
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_GuidBox)) sp->enabled = false;
  scene.SetActive(view_.Go_Head, false);
}

// ---------------------------------------------------------------- input

void GuideCtrl::OnClick(host::ObjRef widget) {
  if (rt_.Host().scene.GetName(widget).value_or("") != "Btn_NextGuide") return;
  PutBack();
  OnNextGuideClick();
}

void GuideCtrl::OnButtonClick(host::ObjRef obj) {
  if (obj.IsNull() || obj != view_.CurButtonObj) return;
  PutBack();
  // The button is back below the overlay until the press has come through.
  RestoreDepths();
  HideHighlight();
  WatchPress(view_.GetCurID());
}

// ---------------------------------------------------------------- the outcome of a press

void GuideCtrl::WatchPress(int64_t step) {
  auto& net = rt_.Get<GameNetManager>();
  watch_ = PressWatch{};
  watch_.press = step;
  // The button's own click ran first: what it sent is on its way already.
  watch_.from = net.LastSent() + 1;
  for (uint64_t id = net.LastSent(); id > 0 && net.PendingFrom(id, id); --id) watch_.from = id;
  watch_.gen = ++watchGen_;
  host::RoutineOptions opt;
  opt.owner = this;
  opt.name = "GuideCtrl.AwaitPress";
  opt.alive = [this, gen = watch_.gen] { return watch_.gen == gen; };
  rt_.Host().scheduler.StartRoutine(AwaitPress(watch_.gen), std::move(opt));
  // A press that sent nothing goes on at once; what the screens it opened
  // send while its frame lasts is still watched, and a failure of it takes
  // the lesson back.
  if (!net.PendingFrom(watch_.from)) MovePastPress();
}

void GuideCtrl::MovePastPress() {
  if (watch_.movedOn) return;
  watch_.movedOn = true;
  // Without an overlay (it stepped aside meanwhile) only the state moves on.
  OnNextGuideClick();
}

host::Routine GuideCtrl::AwaitPress(uint64_t gen) {
  (void)gen;
  auto& net = rt_.Get<GameNetManager>();
  // Screens the press opened are built within its frame, and send their requests then.
  co_await host::NextFrame{};
  watch_.to = net.LastSent();
  while (net.PendingFrom(watch_.from, watch_.to)) co_await host::NextFrame{};
  // A failure would have ended the watch, and this routine with it.
  const bool movedOn = watch_.movedOn;
  watch_ = PressWatch{};
  if (!movedOn) OnNextGuideClick();
}

void GuideCtrl::OnRequestEnded(uint64_t id, bool ok) {
  if (watch_.press < 0 || id < watch_.from || id > watch_.to) return;
  if (!ok) {
    RewindPress();
    return;
  }
  // The last of the press's requests has come through: the lesson goes on
  // now, before the reply is applied, as it would have gone on at the press.
  auto& net = rt_.Get<GameNetManager>();
  if (watch_.to != std::numeric_limits<uint64_t>::max() && !net.PendingFrom(watch_.from, watch_.to)) MovePastPress();
}

void GuideCtrl::RewindPress() {
  auto& guide = rt_.Get<NoviceGuidance>();
  const int64_t press = watch_.press;
  watch_ = PressWatch{};
  auto isPress = [&](int64_t step) { return !IsNull(guide.StepValue(step, "Button").value_or("null")); };
  const auto group = guide.StepValue(press, "Guide");
  const int64_t running = guide.GetCurExitGuide() != 0 ? guide.GetCurExitGuide() : guide.GetCurGuide();
  if (!group || Value(*group).i64() != running) {
    // The press ended its lesson, and the next one runs: nothing to go back to.
    print(rt_.Host().log, "GuideCtrl: a request of step " + host::NumberText(press) + " failed after its lesson ended");
    return;
  }
  int64_t target = press;
  while (isPress(target - 1) && guide.StepValue(target - 1, "Guide") == group) --target;
  print(rt_.Host().log, "GuideCtrl: a request of step " + host::NumberText(press) + " failed; the lesson goes back to step " +
                            host::NumberText(target));
  guide.RewindTo(target);
  if (guide.StepShowsNow()) {
    if (rt_.Host().scene.IsAlive(obj_)) ShowStep(target);
    else Request(target);
  } else {
    DestroyOverlay();
    view_.SetCurID(target);
  }
}

host::Routine GuideCtrl::AwaitButton(uint64_t gen) {
  (void)gen;
  auto& h = rt_.Host();
  auto& guide = rt_.Get<NoviceGuidance>();
  const int64_t step = guide.GetCurID();
  for (;;) {
    co_await host::WaitSeconds{0.5};
    // Moved on, or shown again through a screen change.
    if (guide.GetCurID() != step || IsOpen()) break;
    if (view_.GetCurID() != step || !guide.StepShowsNow()) continue;
    if (h.input.IsClickable(FindButton())) {
      Request(step);
      break;
    }
  }
  waitingButton_ = false;
}

// ---------------------------------------------------------------- moving on

void GuideCtrl::OnNextGuideClick() {
  auto& guide = rt_.Get<NoviceGuidance>();
  RestoreDepths();
  // Every step places its own box and arrow, as the first step of an overlay does.
  HideHighlight();
  if (view_.GetCurID() < guide.GetEndGuide()) {
    view_.SetCurID(view_.GetCurID() + 1);
    guide.NextID();
    if (rt_.Host().scene.IsAlive(obj_)) {
      ShowGuideInfo();
      SetSkeletalRole();
    } else if (guide.StepShowsNow()) {
      // The overlay stepped aside while a press came through: the next step
      // shows now when its screen is in front, else when it comes.
      Request(guide.GetCurID());
    }
  } else if (guide.GetIsNoviceGuidance()) {
    SendSetLP();
    guide.NextCurGuide();
    ExitNextGuide();
  } else {
    guide.SetIsNoviceGuidance(true);
    guide.SetCurExitGuide(0);
    DestroyOverlay();
  }
}

void GuideCtrl::SendSetLP() {
  auto& h = rt_.Host();
  auto& guide = rt_.Get<NoviceGuidance>();
  if (guide.GroupValue(guide.GetCurGuide(), "NetMsg") != "SetLP") return;
  Value uid = rt_.Data().GetValue(GameAttributeName::UserID);
  if (!uid.present()) {
    h.log.Warning("GuideCtrl.SendSetLP: no user id, request not sent");
    return;
  }
  // The reply carries nothing to apply: the progress is the server's to keep.
  rt_.Get<GameNetManager>().Request("SetLP", {{"userID", uid.text()}}, {obj_, ""}, {});
}

void GuideCtrl::ExitNextGuide() {
  auto& guide = rt_.Get<NoviceGuidance>();
  int64_t g = guide.GetCurGuide();
  bool held = g == GuideGroups::StrengthenGuide_2 || g == GuideGroups::FormationGuide_1 ||
              g == GuideGroups::CloseDiamondSummon;
  if (guide.IsExitNextGuide() && !held) {
    if (rt_.Host().scene.IsAlive(obj_)) {
      view_.SetCurID(guide.GetCurID());
      ShowGuideInfo();
    } else {
      Request(guide.GetCurID());
    }
  } else {
    DestroyOverlay();
  }
}

void GuideCtrl::SetSkeletalRole() {
  auto& scene = rt_.Host().scene;
  int64_t id = view_.GetCurID();
  if (!((id >= 27 && id <= 35) || (id >= 51 && id <= 52))) return;
  host::ObjRef idle = scene.Find("GameIdlePanel");
  if (!scene.IsAlive(idle)) return;
  // Every model on the idle screen: the squad's and the walking enemies'.
  std::vector<host::ObjRef> todo{idle};
  while (!todo.empty()) {
    host::ObjRef o = todo.back();
    todo.pop_back();
    if (scene.GetName(o).value_or("") == "SkeletalMonster")
      if (auto* ro = scene.Add<host::RenderOrder>(o)) ro->queue = kModelQueue;
    for (host::ObjRef c : scene.Children(o)) todo.push_back(c);
  }
}

}  // namespace game
