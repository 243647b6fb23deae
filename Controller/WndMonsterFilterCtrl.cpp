/*
 * Offers category toggles and two sort buttons and hands the choice to the screen that opened the
 * window. Screens register themselves under their panel name with SetTarget; OnCreate notes the
 * opener's name, and OnClick uses it to find the target. The template has to be fetched before the
 * toggles are built, which is why InitAssetBundle runs ahead of InitPanel.
 */
#include "Controller/WndMonsterFilterCtrl.h"

#include "Common/StrDefin.h"
#include "Common/functions.h"
#include "Logic/FuncScript.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndMonsterFilterPanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// Both listing screens use these sort kinds.
constexpr int kSortQuality = 1;
constexpr int kSortBattlePower = 2;
}  // namespace

WndMonsterFilterCtrl::WndMonsterFilterCtrl(Runtime& rt)
    : ScreenController(rt, "WndMonsterFilter"), view_(rt.Get<WndMonsterFilterPanel>()) {}

// The map stores plain pointers and owns none of them, so a target must be cleared with null
// before it is destroyed. A second call for the same name replaces the first.
void WndMonsterFilterCtrl::SetTarget(std::string_view panelName, MonsterFilterTarget* target) {
  if (target)
    targets_[std::string(panelName)] = target;
  else
    targets_.erase(std::string(panelName));
}

MonsterFilterTarget* WndMonsterFilterCtrl::GetTarget(std::string_view panelName) const {
  auto it = targets_.find(std::string(panelName));
  return it == targets_.end() ? nullptr : it->second;
}

void WndMonsterFilterCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  view_.m_PreOpenPanel = HostRef().scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndMonsterFilterCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Tog_Race = pb->GetGameObject("Tog_Race");
  // Without the template CreateTogRace returns early: the window still opens, with its sort
  // buttons but no toggles.
  if (view_.Tog_Race.IsNull()) HostRef().log.Error("data/panels/WndMonsterFilter.json: no template \"Tog_Race\"");
}

void WndMonsterFilterCtrl::InitPanel() { CreateTogRace(); }

void WndMonsterFilterCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_SortQuality);
  ListenClick(view_.Btn_SortBattlePower);
}

void WndMonsterFilterCtrl::CreateTogRace() {
  auto& scene = HostRef().scene;
  if (view_.Tog_Race.IsNull() || view_.Grid_Toggle.IsNull()) return;
  const auto names = FuncScript::GetCategoryName();
  // The last two names are not offered. With seven names offered is 5, and the loop makes six
  // toggles: 0 for "all", then 1 to 5 for names[0] to names[4].
  const int offered = static_cast<int>(names.size()) - 2;
  for (int c = 0; c <= offered; ++c) {
    host::ObjRef tog = scene.Clone(view_.Tog_Race, view_.Grid_Toggle);
    scene.SetName(tog, std::string(kTogPrefix) + std::to_string(c));
    const std::string label = c == 0 ? std::string(StrDefin::STR_ALL) : std::string(names[c - 1]);
    if (auto* l = scene.Get<host::Label>(scene.FindChild(tog, "ToggleLabel"))) l->text = Bold(label);
    if (auto* t = scene.Get<host::Toggle>(tog)) t->value = c == view_.GetFilterCategory();
    ListenClick(tog);
  }
  scene.Reposition(view_.Grid_Toggle);
}

void WndMonsterFilterCtrl::ExitWndPanel() {
  if (HostRef().scene.IsAlive(obj_)) rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

void WndMonsterFilterCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    ExitWndPanel();
    return;
  }
  MonsterFilterTarget* target = nullptr;
  // Two screens can be targets. For any other opener, or one not registered, target stays null and
  // the sort and category clicks do nothing.
  if (view_.m_PreOpenPanel == SceneUIManager::MonsterListPanel || view_.m_PreOpenPanel == SceneUIManager::SelMonsterPanel)
    target = GetTarget(view_.m_PreOpenPanel);
  if (name == "Btn_SortQuality" || name == "Btn_SortBattlePower") {
    if (!target) return;
    // The window is closed between setting the sort and rebuilding, so the list is rebuilt after
    // the exit call.
    target->SetSort(name == "Btn_SortQuality" ? kSortQuality : kSortBattlePower);
    ExitWndPanel();
    target->Rebuild();
  } else if (name.starts_with(kTogPrefix)) {
    if (!target) return;
    // The number after the prefix is the category: "Tog_Race_3" gives 3, and "Tog_Race_0" gives 0
    // for "all".
    const Value v(std::string_view(name).substr(kTogPrefix.size()));
    target->SetFilterCategory(static_cast<int>(v.i64()));
    target->Rebuild();
  }
}

}  // namespace game
