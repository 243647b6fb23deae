/*
 * Keeps the stack of base screens and, for each of them, the list of windows open on it. AddPanel
 * and AddWndPanel enter objects that are already built, ExitPanel and ExitWndPanel take them out
 * again, and the guide, the audio and the shared bar are told as the front changes. current_ is
 * the key to the window lists, so steps that hide, show or delete windows depend on when it
 * changes. Destroying a panel calls its OnDestroy, which may come back into this class; lists are
 * therefore detached before their objects are destroyed. Tips, the item tooltip and the dialog
 * openers build on the same scene.
 */
#include "Logic/SceneUIManager.h"

#include <algorithm>
#include <climits>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "View/WndExpendPanel.h"
#include "View/WndGetRewardPanel.h"
#include "View/WndMessageBoxPanel.h"
#include "host/Host.h"

namespace game {

namespace {

constexpr std::string_view kTipLabel = "Lbl_MsgInfo";
// The tooltip's local x is kept between -320 and 320, less half the width of its box.
constexpr double kScreenHalfWidth = 320;
// Stands in for half the target's height when the target carries no sprite.
constexpr double kNoSpriteHalfHeight = 30;

// The first object of that name in the subtree (the root itself included),
// depth first in child order.
host::ObjRef FindNamed(const host::SceneGraph& scene, host::ObjRef root, std::string_view name) {
  if (auto n = scene.GetName(root); n && *n == name) return root;
  for (host::ObjRef c : scene.Children(root))
    if (host::ObjRef f = FindNamed(scene, c, name); !f.IsNull()) return f;
  return {};
}

double HalfHeight(const host::SceneGraph& scene, host::ObjRef obj, double fallback) {
  const host::Sprite* s = scene.Get<host::Sprite>(obj);
  return s ? s->height / 2 : fallback;
}

// Places the tooltip box above its target once more on the next frame, when
// both still exist (either may be gone by then).
host::Routine ReplaceTooltip(host::SceneGraph& scene, host::ObjRef box, host::ObjRef target, double x, double y) {
  co_await host::NextFrame{};
  if (!scene.IsAlive(box) || !scene.IsAlive(target)) co_return;
  // Both heights are read afresh, so a size that changed since the first placing counts. x and y
  // are still those of the call: a target that moved in between is not followed.
  double h = HalfHeight(scene, target, kNoSpriteHalfHeight);
  double d = HalfHeight(scene, box, 0);
  // With y 20, a target 100 high and a box 60 high, the box centre lands at 20 + 50 + 30 = 100,
  // its lower edge on the target's upper edge.
  scene.SetLocalPosition(box, host::Vec3{x, y + h + d, 0});
}

// Base screens that show the shared bar. Entries are matched against the whole object name; a base
// screen left out of this table hides the bar.
const std::vector<std::string_view> kPublicPanelTab = {
    SceneUIManager::MainPanel,          SceneUIManager::MonsterPanel,        SceneUIManager::BattleSquadPanel,
    SceneUIManager::SelMonsterPanel,    SceneUIManager::GameIdlePanel,       SceneUIManager::StrengthenPanel,
    SceneUIManager::SelLevelPanel,      SceneUIManager::SummonPanel,         SceneUIManager::CompoundPanel,
    SceneUIManager::MonsterGalleryPanel, SceneUIManager::PvpMainPanel,       SceneUIManager::RankingPvpPanel,
    SceneUIManager::MonsterFiredPanel,  SceneUIManager::TowerMainPanel,      SceneUIManager::SelFloorPanel,
    SceneUIManager::ActivePanel,        SceneUIManager::MonsterListPanel,    SceneUIManager::MonsterTransferPanel,
    SceneUIManager::LeaderSkillPanel,   SceneUIManager::ShopPanel,           SceneUIManager::AchievementPanel,
    SceneUIManager::BuyDiamondsPanel,   SceneUIManager::ArenaPvpPanel,       SceneUIManager::BlackShopPanel,
};

// Names that count as windows: ShowPublicPanel returns early for them, so they leave the bar as
// the base screen set it.
const std::vector<std::string_view> kWndPanelTab = {
    SceneUIManager::NoticePanel,           SceneUIManager::WndBestDropPanel,
    SceneUIManager::WndExploreResultPanel, SceneUIManager::WndClassUpPanel,
    SceneUIManager::WndBreakUpPanel,       SceneUIManager::WndLeaderStrengthenPanel,
    SceneUIManager::WndDiamondSummonPanel, SceneUIManager::WndGoldSummonPanel,
    SceneUIManager::WndSummonListPanel,    SceneUIManager::WndPackagePanel,
    SceneUIManager::WndPackageExpandPanel, SceneUIManager::WndWorldRankingPanel,
    SceneUIManager::WndRankingPvpRulePanel, SceneUIManager::WndTowerEventPanel,
    SceneUIManager::WndMessageBoxPanel,    SceneUIManager::WndGetRewardPanel,
    SceneUIManager::WndTowerPackagePanel,  SceneUIManager::WndBatchBuyPanel,
    SceneUIManager::WndMonsterFilterPanel, SceneUIManager::WndSignInPanel,
    SceneUIManager::WndExpendPanel,        SceneUIManager::WndStrengthenPanel,
    SceneUIManager::WndCompoundRecipePanel, SceneUIManager::WndSettingPanel,
    SceneUIManager::WndWinningStreakPanel, SceneUIManager::WndBreakChapterPanel,
    SceneUIManager::WndTowerExplorePanel,  SceneUIManager::WndBattleTipsPanel,
    SceneUIManager::WndTowerAudioPanel,    SceneUIManager::WndMonthCardPanel,
    SceneUIManager::WndBatchUsePanel,      SceneUIManager::WndFirstChargePanel,
};

// Each entry is also in kPublicPanelTab. Nothing in this class reads the table; it is handed out
// by GetHideLocationTab.
const std::vector<std::string_view> kHideLocationTab = {
    SceneUIManager::BattleSquadPanel, SceneUIManager::RankingPvpPanel,  SceneUIManager::MonsterFiredPanel,
    SceneUIManager::TowerMainPanel,   SceneUIManager::MonsterListPanel, SceneUIManager::LeaderSkillPanel,
    SceneUIManager::ArenaPvpPanel,    SceneUIManager::ActivePanel,
};

bool Contains(const std::vector<std::string_view>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

SceneUIManager::SceneUIManager(Runtime& rt) : rt_(rt) {
  // The handler captures this, so the destructor has to unregister it under the same name.
  rt_.Host().methods.Register("SceneUIManager.ShowExitBox", [this](const host::HostArgs&) { ShowExitBox(); });
}

SceneUIManager::~SceneUIManager() {
  rt_.Host().methods.Unregister("SceneUIManager.ShowExitBox");
  // Stops a tooltip routine still waiting for its frame; ShowItemDescribe starts it with this
  // object as owner.
  rt_.Host().scheduler.StopOwner(this);
}

void SceneUIManager::Init() { rt_.Host().log.Info("SceneUIManager-->>Init"); }

// An object without a name gives an empty text, which is in none of the tables.
std::string SceneUIManager::NameOf(host::ObjRef panel) const {
  return rt_.Host().scene.GetName(panel).value_or(std::string());
}

// ---------------------------------------------------------------- stack

void SceneUIManager::AddPanel(host::ObjRef panel, int mode) {
  auto& scene = rt_.Host().scene;
  // Checked before anything changes: the stack, the screen in front and the hooks stay untouched.
  if (!scene.IsAlive(panel)) {
    rt_.Host().log.Error("SceneUIManager.AddPanel: the panel no longer exists");
    return;
  }
  switch (mode) {
    case kPush:
      if (!current_.IsNull()) {
        // Has to run before current_ changes, because HideAllWndPanel looks the windows up under
        // current_. The old screen and its windows are only made inactive, and ExitPanel shows
        // them again.
        HideAllWndPanel();
        HidePanel(current_);
      }
      current_ = panel;
      stack_.push_back(panel);
      break;
    case kReplace: {
      if (!current_.IsNull()) {
        // The copy keeps the handle should an OnDestroy called below change current_. The windows
        // go first, while current_ still names the screen they belong to.
        host::ObjRef replaced = current_;
        DelCurPanelAllWndPanel();
        DestroyUI(replaced);
      }
      current_ = panel;
      if (stack_.empty()) {
        rt_.Host().log.Error(kNothingToShow);
        // Kept on the stack all the same: a screen in front that no later
        // clear or replace can reach would stay on screen for good.
        stack_.push_back(panel);
      } else {
        // The depth of the stack stays the same: replacing B by C in [A, B] gives [A, C], and
        // going back from C leads to A.
        stack_.back() = panel;
      }
      break;
    }
    case kClear:
      // Windows before screens: DelAllWndPanel finds the lists by walking stack_, which
      // DelAllPanel empties.
      DelAllWndPanel();
      DelAllPanel();
      current_ = panel;
      stack_.push_back(panel);
      break;
    default:
      rt_.Host().log.Error("SceneUIManager.AddPanel: unknown add mode " + std::to_string(mode) + " for " +
                           NameOf(panel));
      // Leaves without running the hooks; the panel is neither stacked nor destroyed.
      return;
  }
  const std::string name = NameOf(panel);
  ShowPublicPanel(name);
  GuideHook(name);
  // Stores the saved audio setting in the game attributes before AudioHook runs for the new
  // screen.
  InitAudio();
  AudioHook(name);
}

void SceneUIManager::AddWndPanel(host::ObjRef window) {
  if (!rt_.Host().scene.IsAlive(window)) return;
  if (current_.IsNull())
    rt_.Host().log.Warning("SceneUIManager.AddWndPanel: " + NameOf(window) +
                           " opened while no base screen is in front; the next clear of the stack removes it");
  // With no base screen the window goes into the list of the null handle:
  // ExitWndPanel still finds it there and the next clear destroys it.
  auto& scene = rt_.Host().scene;
  // The deepest layer under it; boxes that end the session stay in front.
  int under = INT_MIN;
  // Raises `under` to the deepest ordinary layer found in one object. Layers at kSessionEndDepth
  // or above are skipped, or a new window would be lifted over them. INT_MIN left in place means
  // that no layer was found.
  auto count = [&](host::ObjRef o) {
    for (const host::PanelLayer* l : scene.GetPanelLayersInChildren(o))
      if (l && l->depth < kSessionEndDepth) under = std::max(under, l->depth);
  };
  if (!current_.IsNull()) count(current_);
  // Creates the list when the base has none yet. The reference is used until the push below, so
  // nothing in between may erase entries of windows_.
  std::vector<host::ObjRef>& open = windows_[current_];
  for (host::ObjRef w : open) count(w);
  const auto layers = scene.GetPanelLayersInChildren(window);
  if (!layers.empty() && under != INT_MIN) {
    int lowest = INT_MAX;
    // The lowest layer decides the lift. With 12 as the deepest layer underneath and window layers
    // 5 and 7, each rises by 12 + 1 - 5 = 8, to 13 and 15. A window whose lowest layer is already
    // 13 is left alone.
    for (const host::PanelLayer* l : layers) lowest = std::min(lowest, l->depth);
    // Every layer of the window moves up together, so that it keeps its own order.
    if (lowest <= under)
      for (host::PanelLayer* l : layers) l->depth += under + 1 - lowest;
  }
  // Added after the counting, so its own layers are not taken for layers under it, and before the
  // hooks, which then find it listed.
  open.push_back(window);
  const std::string name = NameOf(window);
  GuideHook(name);
  AudioHook(name);
}

void SceneUIManager::ExitPanel() {
  if (stack_.empty()) {
    rt_.Host().log.Error(kNothingToGoBack);
    return;
  }
  host::ObjRef top = stack_.back();
  // Taken off the stack before it is destroyed, so its OnDestroy already sees the stack without
  // it.
  stack_.pop_back();
  if (current_ == top) current_ = {};
  DestroyUI(top);
  // Its windows should have been closed first; any left over could never be
  // reached again (their screen is gone), so they go with it.
  if (auto it = windows_.find(top); it != windows_.end()) {
    std::vector<host::ObjRef> left = std::move(it->second);
    // The entry leaves the map before the windows are destroyed, since an OnDestroy that closes
    // its own window would search the same map.
    windows_.erase(it);
    rt_.Host().log.Warning("SceneUIManager.ExitPanel: " + std::to_string(left.size()) +
                           " window(s) still open on a closed screen; destroyed with it");
    DestroyList(left);
  }
  // The last screen has gone: nothing can be shown, and the bar is left as it is.
  if (stack_.empty()) {
    current_ = {};
    rt_.Host().log.Error(kNothingToShow);
    return;
  }
  // Set before ShowAllWndPanel, which looks the windows up under current_. From [A, B] this brings
  // back A together with the windows that were hidden when B was pushed.
  current_ = stack_.back();
  ShowPanel(current_);
  ShowAllWndPanel();
  ShowPublicPanel(NameOf(current_));
}

void SceneUIManager::ExitWndPanel(host::ObjRef window) {
  // Takes the window out of one base's list and says whether it was there. An emptied list is
  // erased from the map too, so ExitPanel does not find an empty one and warn about it.
  auto removeFrom = [&](host::ObjRef base) {
    auto it = windows_.find(base);
    if (it == windows_.end()) return false;
    auto& list = it->second;
    auto w = std::find(list.begin(), list.end(), window);
    if (w == list.end()) return false;
    list.erase(w);
    if (list.empty()) windows_.erase(it);
    return true;
  };
  // Looks under the screen in front, then under the null handle for windows opened before there
  // was a screen. A window in neither list is not destroyed, so a view that closes itself from its
  // own OnDestroy, already off the list, is not destroyed a second time.
  if (removeFrom(current_) || (!current_.IsNull() && removeFrom(host::ObjRef{}))) DestroyUI(window);
  // Runs even when no window was removed; the guide is told of the base screen again.
  if (!current_.IsNull()) GuideHook(NameOf(current_));
}

void SceneUIManager::DestroyUI(host::ObjRef panel) {
  auto& h = rt_.Host();
  // Makes a repeated call for the same panel harmless.
  if (!h.scene.IsAlive(panel)) return;
  // The name is read and OnDestroy called while the object still exists; after Destroy there would
  // be no name to build the method's name from.
  h.methods.Call(NameOf(panel) + ".OnDestroy", host::HostArgs{std::string()});
  h.scene.Destroy(panel);
}

void SceneUIManager::DestroyList(const std::vector<host::ObjRef>& windows) {
  // Callers pass a list already moved out of windows_, so an OnDestroy that changes the map cannot
  // disturb this loop.
  for (host::ObjRef w : windows) DestroyUI(w);
}

void SceneUIManager::HidePanel(host::ObjRef panel) { rt_.Host().scene.SetActive(panel, false); }

void SceneUIManager::ShowPanel(host::ObjRef panel) {
  rt_.Host().scene.SetActive(panel, true);
  // Coming back to the front counts like opening: the guide and the audio hear the name again.
  const std::string name = NameOf(panel);
  GuideHook(name);
  AudioHook(name);
}

void SceneUIManager::HideAllWndPanel() {
  // find rather than operator[], so that looking does not leave an empty list in the map.
  auto it = windows_.find(current_);
  if (it == windows_.end()) return;
  for (host::ObjRef w : it->second) rt_.Host().scene.SetActive(w, false);
}

void SceneUIManager::ShowAllWndPanel() {
  auto it = windows_.find(current_);
  if (it == windows_.end()) return;
  const std::vector<host::ObjRef> list = it->second;  // the hooks may open or close windows
  for (host::ObjRef w : list) {
    // A hook run for an earlier window in this loop may have destroyed this one.
    if (!rt_.Host().scene.IsAlive(w)) continue;
    rt_.Host().scene.SetActive(w, true);
    const std::string name = NameOf(w);
    GuideHook(name);
    AudioHook(name);
  }
}

void SceneUIManager::DelCurPanelAllWndPanel() {
  auto it = windows_.find(current_);
  if (it == windows_.end()) return;
  // Out of the map first: a view's OnDestroy may ask to close its own window.
  std::vector<host::ObjRef> list = std::move(it->second);
  windows_.erase(it);
  DestroyList(list);
}

void SceneUIManager::DelAllWndPanel() {
  // The whole map is detached first, so an OnDestroy that closes its window finds nothing left to
  // remove. The clear gives the moved-from map a definite empty state.
  auto lists = std::move(windows_);
  windows_.clear();
  // Goes through the screens from the bottom of the stack to the top, and through each one's
  // windows in the order they were opened.
  for (host::ObjRef base : stack_)
    if (auto it = lists.find(base); it != lists.end()) DestroyList(it->second);
  // Windows opened while no base screen was in front.
  if (auto it = lists.find(host::ObjRef{}); it != lists.end()) DestroyList(it->second);
}

void SceneUIManager::DelAllPanel() {
  // The stack and current_ are emptied before the first OnDestroy, which therefore cannot reach a
  // screen about to go.
  std::vector<host::ObjRef> old = std::move(stack_);
  stack_.clear();
  current_ = {};
  for (host::ObjRef p : old) DestroyUI(p);
}

std::vector<host::ObjRef> SceneUIManager::WindowsOf(host::ObjRef base) const {
  // Returns a copy, so a caller may close windows while walking it, as ShowExitBox does.
  auto it = windows_.find(base);
  return it == windows_.end() ? std::vector<host::ObjRef>{} : it->second;
}

// Gives the top of the stack, which is the screen in front and not the one below it.
host::ObjRef SceneUIManager::GetPreOpenPanel() const { return stack_.empty() ? host::ObjRef{} : stack_.back(); }

// ---------------------------------------------------------------- hooks

void SceneUIManager::GuideHook(std::string_view panelName) {
  // The listener hears of the change before the guide acts on it. Listener and module both run
  // inside the call, so either may open or close panels before it returns.
  if (hookListener_) hookListener_("guide", panelName);
  rt_.Get<NoviceGuidance>().ChangeUI(panelName);
}

void SceneUIManager::AudioHook(std::string_view panelName) {
  if (hookListener_) hookListener_("audio", panelName);
  rt_.Get<AudioManager>().SetAudios(panelName);
}

void SceneUIManager::InitAudio() {
  if (hookListener_) hookListener_("initAudio", "");
  std::optional<std::string> saved = rt_.Get<GameSaveManager>().GetAudio();
  // Without a saved setting the attribute becomes "true_true".
  rt_.Data().SetGameAttribute(GameAttributeName::Audio, Value(saved.value_or("true_true")));
}

// ---------------------------------------------------------------- bar

void SceneUIManager::SetPublicPanel(host::ObjRef bar) {
  auto& scene = rt_.Host().scene;
  // Handing in the current bar again destroys nothing. For a different one, bar_ is cleared before
  // the old bar's OnDestroy runs.
  if (scene.IsAlive(bar_) && bar_ != bar) {
    rt_.Host().log.Warning("SceneUIManager.SetPublicPanel: a second bar replaces the first");
    DestroyUI(std::exchange(bar_, {}));
  }
  bar_ = bar;
  // The screen in front may have changed to one without the bar while the
  // bar was waiting to be built.
  if (!current_.IsNull() && !IsShowPublicPanel(NameOf(current_))) scene.SetActive(bar_, false);
}

void SceneUIManager::ShowPublicPanel(std::string_view panelName) {
  auto& h = rt_.Host();
  // A window opens over its base screen, so the bar stays as that screen left it.
  if (IsWndPanel(panelName)) return;
  const bool barAlive = h.scene.IsAlive(bar_);
  if (IsShowPublicPanel(panelName)) {
    if (!barAlive) {
      // One bar only: a bar screen coming to the front before the requested
      // bar is built must not request a second one (a second idle clock).
      if (!h.panels.IsPending(std::string(CtrlName::Public))) rt_.Get<CtrlManager>().Open(CtrlName::Public);
      return;
    }
    // Made active first, then refreshed, so that values changed while it was hidden are brought up
    // to date.
    h.scene.SetActive(bar_, true);
    h.methods.Call("PublicCtrl.RefreshPanel");
    h.methods.Call("PublicCtrl.RefreshOpenFunc");
    return;
  }
  // Only hidden, not destroyed: the next screen with the bar shows the same object again.
  if (barAlive) h.scene.SetActive(bar_, false);
}

void SceneUIManager::DelPublicPanel() {
  // bar_ is already empty when OnDestroy runs, so a call coming back from there finds no bar.
  host::ObjRef bar = std::exchange(bar_, {});
  DestroyUI(bar);
}

// ---------------------------------------------------------------- lists

bool SceneUIManager::IsShowPublicPanel(std::string_view panelName) { return Contains(kPublicPanelTab, panelName); }
bool SceneUIManager::IsWndPanel(std::string_view panelName) { return Contains(kWndPanelTab, panelName); }
const std::vector<std::string_view>& SceneUIManager::GetHideLocationTab() { return kHideLocationTab; }
const std::vector<std::string_view>& SceneUIManager::GetPublicPanelTab() { return kPublicPanelTab; }
const std::vector<std::string_view>& SceneUIManager::GetWndPanelTab() { return kWndPanelTab; }

host::ObjRef SceneUIManager::GetUICamera() const { return rt_.Host().scene.Find(kCameraPath); }
host::ObjRef SceneUIManager::GetUIRootContainer() const { return rt_.Host().scene.Find(kContainerPath); }

std::optional<host::PackRef> SceneUIManager::GetJinShanBundle() {
  auto& assets = rt_.Host().assets;
  // Loads the pack on first use and again after it was unloaded. A failed load leaves jinshan_
  // empty, so the next call tries once more and warns again.
  if (!jinshan_ || !assets.IsLoaded(*jinshan_)) {
    jinshan_ = assets.LoadPack("jinshan");
    if (!jinshan_) rt_.Host().log.Warning("SceneUIManager.GetJinShanBundle: no pack \"jinshan\"");
  }
  return jinshan_;
}

// ---------------------------------------------------------------- tips and tooltip

host::ObjRef SceneUIManager::GetMessageTipsBundle() {
  // The template is kept between calls and fetched again only when the kept object no longer
  // exists; ShowItemDescribe's template works the same way.
  if (!rt_.Host().scene.IsAlive(tipTemplate_)) tipTemplate_ = rt_.Host().assets.GetMessageTipsObj();
  return tipTemplate_;
}

host::ObjRef SceneUIManager::GetItemDescribeBundle() {
  if (!rt_.Host().scene.IsAlive(describeTemplate_)) describeTemplate_ = rt_.Host().assets.GetItemDescribeObj();
  return describeTemplate_;
}

int SceneUIManager::GetPanelMaxDepth() const {
  // Starting from 0 means that layers with negative depths never bring the result below 0.
  int depth = 0;
  auto& scene = rt_.Host().scene;
  host::ObjRef container = GetUIRootContainer();
  if (container.IsNull()) return 0;
  // The host builds the panels beside the container, under the UI root, so
  // the root is searched: a tip must draw above every panel (the guide's
  // overlay and windows of any depth included), not only above the tips.
  host::ObjRef root = scene.Parent(container);
  // A container without a parent is searched itself.
  if (root.IsNull()) root = container;
  for (const host::PanelLayer* l : scene.GetPanelLayersInChildren(root))
    if (l) depth = std::max(depth, l->depth);
  return depth;
}

void SceneUIManager::ShowMessageTips(std::string_view text) {
  auto& scene = rt_.Host().scene;
  host::ObjRef tmpl = GetMessageTipsBundle();
  host::ObjRef container = GetUIRootContainer();
  if (tmpl.IsNull() || container.IsNull()) return;
  host::ObjRef tip = scene.Clone(tmpl, container);
  if (tip.IsNull()) return;
  // The clone is already under the container, so its own layer counts in
  // the maximum: the tip draws above every panel and every earlier tip.
  if (scene.Get<host::PanelLayer>(tip)) {
    // With 40 as the deepest layer the tip gets 41, and a second tip shown while the first still
    // stands gets 42.
    int depth = GetPanelMaxDepth() + 1;
    scene.Get<host::PanelLayer>(tip)->depth = depth;
  }
  host::ObjRef label = scene.FindChild(tip, kTipLabel);
  // The path lookup is tried first; the search through the whole subtree finds a label nested
  // deeper.
  if (label.IsNull()) label = FindNamed(scene, tip, kTipLabel);
  if (host::Label* l = scene.Get<host::Label>(label)) {
    l->text = Bold(text);
    // The text moves from y 200 to 400 and fades out over kTipSeconds, the same time after which
    // the clone is destroyed below.
    if (host::Tween* t = scene.AddTween(label, host::TweenKind::Position)) {
      t->from = host::Vec3{0, 200, 0};
      t->to = host::Vec3{0, 400, 0};
      t->duration = kTipSeconds;
    }
    if (host::Tween* t = scene.AddTween(label, host::TweenKind::Alpha)) {
      t->fromAlpha = 1;
      t->toAlpha = 0;
      t->duration = kTipSeconds;
    }
    scene.SampleTween(label, host::TweenKind::Position);
    scene.SampleTween(label, host::TweenKind::Alpha);
  }
  // A template without the label still gets its clone removed on time
  // rather than left under the container for good.
  std::erase_if(tips_, [&](host::ObjRef t) { return !scene.IsAlive(t); });
  tips_.push_back(tip);
  // Above kMaxTips the oldest tip is destroyed at once, without waiting for its time to end. Tips
  // are appended, so the oldest is at the front.
  while (tips_.size() > kMaxTips) {
    scene.Destroy(tips_.front());
    tips_.erase(tips_.begin());
  }
  scene.DestroyAfter(tip, kTipSeconds);
}

std::string SceneUIManager::TipText() const {
  const auto& scene = rt_.Host().scene;
  // Searches from the newest tip backwards, passing over those that are already destroyed.
  for (auto it = tips_.rbegin(); it != tips_.rend(); ++it) {
    if (!scene.IsAlive(*it)) continue;
    host::ObjRef label = scene.FindChild(*it, kTipLabel);
    if (label.IsNull()) label = FindNamed(scene, *it, kTipLabel);
    if (const host::Label* l = scene.Get<host::Label>(label)) return host::PlainText(l->text);
    // The newest living tip decides: if it has no label the answer is empty, and older tips are
    // not asked.
    return "";
  }
  return "";
}

void SceneUIManager::ShowMsgInfo(const ExcelId& code) {
  // A code without a text in the table shows no tip.
  if (auto text = rt_.Excel().GetExcel_MsgInfo(code, "MsgInfo")) ShowMessageTips(*text);
}

void SceneUIManager::ShowMsgFormatInfo(const ExcelId& code, const std::vector<std::string>& values) {
  if (auto text = rt_.Excel().GetExcel_MsgInfo(code, "MsgInfo")) ShowMessageTips(FormatText(*text, values));
}

host::ObjRef SceneUIManager::ShowItemDescribe(host::ObjRef target, const ExcelId& itemId) {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  // There is one tooltip at a time. The old one goes before the target is checked, so a call with
  // a target that no longer exists just closes it.
  if (!tooltip_.IsNull()) {
    scene.Destroy(tooltip_);
    tooltip_ = {};
  }
  if (!scene.IsAlive(target)) return {};
  host::ObjRef tmpl = GetItemDescribeBundle();
  host::ObjRef container = GetUIRootContainer();
  if (tmpl.IsNull() || container.IsNull()) return {};
  host::ObjRef tip = scene.Clone(tmpl, container);
  if (tip.IsNull()) return {};

  const ExcelManager& excel = rt_.Excel();
  // A missing column empties the label, so the template's own text does not show through.
  auto setText = [&](std::string_view path, std::string_view column) {
    if (host::Label* l = scene.Get<host::Label>(scene.FindChild(tip, path)))
      l->text = Bold(excel.GetExcel_GameProp(itemId, column).value_or(""));
  };
  setText("Sp_Desc/Sp_ItemName", "ItemName");
  setText("Sp_Desc/Sp_ItemDesc", "TIPS");

  host::ObjRef box = scene.FindChild(tip, "Sp_Desc");
  if (!box.IsNull()) {
    host::Vec3 at = scene.WorldPosition(target).value_or(host::Vec3{});
    // Put on the target in world coordinates and read back as a local position below: this turns
    // the target's place into the coordinates of the box's parent, in which the limits apply.
    scene.SetWorldPosition(box, host::Vec3{at.x, at.y, 0});
    double hh = HalfHeight(scene, target, kNoSpriteHalfHeight);
    const host::Sprite* bs = scene.Get<host::Sprite>(box);
    double d = bs ? bs->height / 2 : 0;
    double w = bs ? bs->width / 2 : 0;
    host::Vec3 local = scene.LocalPosition(box).value_or(host::Vec3{});
    // How far the box centre may go sideways. A box 200 wide has w 100 and limit 220, so a local x
    // of 300 becomes 220 and the right edge meets 320.
    double limit = kScreenHalfWidth - w;
    // A box wider than the screen cannot fit either way: centre it.
    double x = limit >= 0 ? std::clamp(local.x, -limit, limit) : 0;
    double y = local.y;
    // Placed at once from the present heights; the routine below repeats this on the next frame
    // with the heights of that time.
    scene.SetLocalPosition(box, host::Vec3{x, y + hh + d, 0});
    host::RoutineOptions opts;
    // The destructor stops routines by this owner; without it, the routine could outlive the
    // manager.
    opts.owner = this;
    opts.name = "SceneUIManager.ShowItemDescribe";
    h.scheduler.StartRoutine(ReplaceTooltip(scene, box, target, x, y), std::move(opts));
  }
  tooltip_ = tip;
  return tip;
}

// ---------------------------------------------------------------- dialog openers

void SceneUIManager::ShowMessageBox(std::string title, std::string text, DialogBack okBack, host::HostValue okParam,
                                    DialogBack cancelBack, host::HostValue cancelParam) {
  // The window is opened first and given its content afterwards; the other dialog openers here
  // keep the same order.
  rt_.Get<CtrlManager>().Open(CtrlName::WndMessageBox);
  rt_.Get<game::WndMessageBoxPanel>().SetInfo(std::move(title), std::move(text), std::move(okBack),
                                              std::move(okParam), std::move(cancelBack), std::move(cancelParam));
}

void SceneUIManager::ShowSessionEndBox(std::string title, std::string text, DialogBack okBack, DialogBack cancelBack) {
  ShowMessageBox(std::move(title), std::move(text), std::move(okBack), {}, std::move(cancelBack), {});
  // Comes last, when the box is open and has its content.
  rt_.Get<game::WndMessageBoxPanel>().SetInFront();
}

void SceneUIManager::ShowExpendPanel(std::string title, std::string text, std::string expend, const ExcelId& costItem,
                                     const ExcelId& costNum, DialogBack okBack, host::HostValue okParam,
                                     DialogBack cancelBack, host::HostValue cancelParam) {
  rt_.Get<CtrlManager>().Open(CtrlName::WndExpend);
  rt_.Get<game::WndExpendPanel>().SetInfo(std::move(title), std::move(text), std::move(expend),
                                          std::string(costItem.Text()), std::string(costNum.Text()),
                                          std::move(okBack), std::move(okParam),
                                          std::move(cancelBack), std::move(cancelParam));
}

void SceneUIManager::ShowGetReward(std::vector<RewardEntry> items, std::function<void()> back) {
  rt_.Get<CtrlManager>().Open(CtrlName::WndGetReward);
  auto& view = rt_.Get<game::WndGetRewardPanel>();
  view.SetItemTab(std::move(items));
  view.SetBackFunc(std::move(back));
}

void SceneUIManager::ShowBuyItem(const ExcelId& itemId, ItemWindowSetters::BackFunc back) {
  ShowItemWindow(CtrlName::WndBatchBuy, itemId, std::move(back));
}

void SceneUIManager::ShowUseItem(const ExcelId& itemId, ItemWindowSetters::BackFunc back) {
  ShowItemWindow(CtrlName::WndBatchUse, itemId, std::move(back));
}

void SceneUIManager::ShowItemWindow(std::string_view screen, const ExcelId& itemId,
                                    ItemWindowSetters::BackFunc back) {
  // Looked up before anything is opened, so a screen with no registered view logs a warning
  // instead of opening without an item.
  ItemWindowSetters* view = GetItemWindow(screen);
  if (!view) {
    rt_.Host().log.Warning("SceneUIManager: no " + std::string(screen) + " window in this build; item " +
                           std::string(itemId.Text()) + " not shown");
    return;
  }
  rt_.Get<CtrlManager>().Open(screen);
  view->SetItemID(itemId);
  view->SetBackFunc(std::move(back));
}

void SceneUIManager::ShowMonsterReveal(std::vector<std::shared_ptr<UserMonster>> monsters) {
  // Set only while a MonsterRevealSetters is registered; without one the monsters are just counted
  // in the log.
  if (!reveal_) {
    rt_.Host().log.Warning("SceneUIManager: no " + std::string(CtrlName::WndSummonList) + " window in this build; " +
                           std::to_string(monsters.size()) + " new monster(s) not revealed");
    return;
  }
  rt_.Get<CtrlManager>().Open(CtrlName::WndSummonList);
  reveal_->SetListMonsterTab(std::move(monsters));
}

// Registers itself on construction, so ShowMonsterReveal reaches the view without knowing its
// class. Asking for the manager here also builds it before a view made by Runtime::Get is entered;
// the reverse order of destruction then keeps ui_ valid in the destructor.
MonsterRevealSetters::MonsterRevealSetters(Runtime& rt) : ui_(rt.Get<SceneUIManager>()) { ui_.SetMonsterReveal(this); }

MonsterRevealSetters::~MonsterRevealSetters() {
  // A later view may have registered in the meantime, and its entry must stay.
  if (ui_.GetMonsterReveal() == this) ui_.SetMonsterReveal(nullptr);
}

void SceneUIManager::SetItemWindow(std::string_view screen, ItemWindowSetters* view) {
  // A second view for the same screen takes the entry over; a null view removes it. The map does
  // not own the views, which is why they remove themselves.
  if (view) itemWindows_.insert_or_assign(std::string(screen), view);
  else itemWindows_.erase(std::string(screen));
}

ItemWindowSetters* SceneUIManager::GetItemWindow(std::string_view screen) const {
  auto it = itemWindows_.find(std::string(screen));
  return it == itemWindows_.end() ? nullptr : it->second;
}

ItemWindowSetters::ItemWindowSetters(Runtime& rt, std::string_view screen)
    : ui_(rt.Get<SceneUIManager>()), screen_(screen) {
  ui_.SetItemWindow(screen_, this);
}

ItemWindowSetters::~ItemWindowSetters() {
  // A later view may have taken the name over; only our own entry goes.
  if (ui_.GetItemWindow(screen_) == this) ui_.SetItemWindow(screen_, nullptr);
}

void SceneUIManager::ShowExitBox() {
  // The back key again while the quit box is open closes it, as a phone's
  // back closes a dialog: boxes never pile up under one another.
  auto& box = rt_.Get<game::WndMessageBoxPanel>();
  // The open quit box is recognised by its question text among the windows of the top screen.
  // Other message boxes do not match, so they stay open and the quit box opens as well.
  if (!stack_.empty())
    for (host::ObjRef w : WindowsOf(stack_.back()))
      if (const MessageBoxInfo* data = box.DataOf(w); data && data->m_Dec == kExitQuestion) {
        ExitWndPanel(w);
        box.Prune();
        return;
      }
  ShowSessionEndBox(std::string(StrDefin::STR_VERSION_CHANGE_TITLE), std::string(kExitQuestion),
                    [this](const host::HostValue&) { ShowExitBoxOkBack(); });
}

void SceneUIManager::ShowExitBoxOkBack() {
  // The channel is told before the application is asked to quit.
  rt_.Host().channel.outQuit();
  rt_.Host().app.Quit();
}

}  // namespace game
