/*
 * Lists the gains of a tower exploration as rows cloned from one template, then settles them when
 * the player confirms. OnCreate finds the template, and CreateItemChild turns the panel's Shown()
 * record into rows through AddRow. OkClick reads the same record again, stores the stones, may
 * open the devil event window, and closes as its last step. Both halves ask EventKind whether the
 * event id can be handled at all.
 */
#include "Controller/WndTowerExploreCtrl.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "Controller/WndTowerPackageCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "Logic/TowerWindows.h"
#include "View/TowerMainPanel.h"
#include "View/WndTowerExplorePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr int64_t kExperienceItem = 100;
std::string TextOf(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }
}  // namespace

WndTowerExploreCtrl::WndTowerExploreCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndTowerExplore)), view_(rt.Get<WndTowerExplorePanel>()) {}

void WndTowerExploreCtrl::Awake() {
  view_.Requested();
  ScreenController::Awake();
}

// Returns 0 when neither range check accepts the id. CreateItemChild then logs the id instead of
// drawing a row, and OkClick skips the handover.
int WndTowerExploreCtrl::EventKind(int64_t eventId) {
  if (IsDevilChallenge(eventId)) return TowerCard::DEVILDEKARONEVENT;
  if (IsDevilContract(eventId)) return TowerCard::DEVILDEXCHANGEEVENT;
  return 0;
}

// The order matters: InitAssetBundle looks the template up through obj_, and InitPanel can only
// clone rows once that template is set.
void WndTowerExploreCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndTowerExploreCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_ItemChild = pb->GetGameObject("Sp_ItemChild");
  if (view_.Sp_ItemChild.IsNull())
    HostRef().log.Error("data/panels/WndTowerExplore.json: no row template \"Sp_ItemChild\"");
}

void WndTowerExploreCtrl::InitPanel() {
  if (!view_.Sp_ItemChild.IsNull() && !view_.Grid_TowerExplore.IsNull()) CreateItemChild();
}

void WndTowerExploreCtrl::InitEventListener() { ListenClick(view_.Btn_Ok); }

// Clones one row and fills it. Items and monsters use separate icon objects, so one is switched
// on, the other off, and only the active one gets the sprite. A failed clone returns a null
// reference, which lets the caller count only rows that exist.
host::ObjRef WndTowerExploreCtrl::AddRow(const std::string& frame, const std::string& icon, bool monster, bool star,
                                         const std::string& text) {
  auto& scene = HostRef().scene;
  host::ObjRef row = scene.Clone(view_.Sp_ItemChild, view_.Grid_TowerExplore);
  if (row.IsNull()) return row;
  if (auto* s = scene.Get<host::Sprite>(row)) s->spriteName = frame;
  host::ObjRef item = scene.FindChild(row, "Sp_Icon");
  host::ObjRef face = scene.FindChild(row, "Sp_MonsterIcon");
  scene.SetActive(item, !monster);
  scene.SetActive(face, monster);
  if (auto* s = scene.Get<host::Sprite>(monster ? face : item)) s->spriteName = icon;
  scene.SetActive(scene.FindChild(row, "Sp_MonsterIcon/Sp_Star"), star);
  if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Sp_NumBg/Lbl_Num"))) l->text = Bold(text);
  return row;
}

void WndTowerExploreCtrl::CreateItemChild() {
  auto& h = HostRef();
  const auto& x = rt_.Excel();
  const auto& d = view_.Shown();
  size_t rows = 0;
  // Looks up frame and icon in the item table by id; the count is passed as ready text.
  auto itemRow = [&](const std::string& id, const std::string& text) {
    const ExcelId key(ReadNumber(id));
    if (!AddRow(WndGetRewardCtrl::QualitySprite(x.GetExcel_GameProp(key, "ItemRank")),
                TextOf(x.GetExcel_GameProp(key, "ItemIcon")), false, false, text).IsNull())
      ++rows;
  };
  // Experience arrives as a plain number outside the id list, so it is drawn as an item row under
  // id 100.
  if (d.exp > 0) itemRow(host::NumberText(kExperienceItem), host::NumberText(d.exp));
  if (d.fiends > 0) {
    const auto* fiend = FuncScript::TowerEventInfoOf(TowerCard::FIENDEVENT);
    if (!AddRow(WndGetRewardCtrl::QualitySprite(host::NumberText(fiend->quality)), std::string(fiend->icon), true,
                false, host::NumberText(d.fiends)).IsNull())
      ++rows;
  }
  // ids and nums run in parallel. With three ids and two counts, the third row shows "0" rather
  // than reading past the end.
  for (size_t i = 0; i < d.ids.size(); ++i) itemRow(d.ids[i], i < d.nums.size() ? d.nums[i] : "0");
  if (d.event != 0) {
    const int kind = EventKind(d.event);
    if (kind == 0) {
      h.log.Warning("WndTowerExplore: devil event " + host::NumberText(d.event) + " is in no known range; not shown");
    } else {
      std::string monster = host::NumberText(d.event);
      // A contract's event id is itself the monster id. A challenge's id names a battle row
      // instead, and the first entry of its ';'-separated Position list supplies the face.
      if (kind == TowerCard::DEVILDEKARONEVENT) {
        const auto lineUp = FormatTab(TextOf(x.GetExcel_Tower_Battle(d.event, "Position")), ';');
        monster = lineUp.empty() ? std::string() : lineUp.front();
      }
      const auto* entry = FuncScript::TowerEventInfoOf(kind);
      if (!AddRow(WndGetRewardCtrl::QualitySprite(x.GetExcel_role(monster, "Quality")),
                  TextOf(x.GetExcel_role(monster, "MonsterIcon")), true,
                  Value(TextOf(x.GetExcel_role(monster, "MonsterFlash"))).NumEquals(Value(1)),
                  std::string(entry->eventName)).IsNull())
        ++rows;
    }
  }
  // Only rows that were really created count: 10 leave the list fixed, 11 turn scrolling on.
  if (auto* sv = h.scene.Get<host::ScrollView>(view_.ScrollView_TowerExplore)) sv->enabled = rows > kRowsWithoutScroll;
  h.scene.Reposition(view_.Grid_TowerExplore);
}

void WndTowerExploreCtrl::OnClick(host::ObjRef widget) {
  if (HostRef().scene.GetName(widget).value_or("") == "Btn_Ok") OkClick();
}

void WndTowerExploreCtrl::OkClick() {
  auto& h = HostRef();
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  // A copy: the window is destroyed below.
  const WndTowerExplorePanel::Info d = view_.Shown();
  // Tower stones are the only ids filed here; the others are skipped so that they are not counted
  // twice. A missing count is taken as 0, matching what the row showed.
  for (size_t i = 0; i < d.ids.size(); ++i) {
    const int64_t id = Value(d.ids[i]).i64();
    if (!IsTowerStone(id)) continue;
    const Value n(i < d.nums.size() ? d.nums[i] : std::string("0"));
    data.SetGameItem(Value(id), n);
    data.SendAnalytics(Value(id), n, "爬塔收益");
  }
  const int kind = EventKind(d.event);
  // The replacement prompt is raised only if the tower screen is the panel currently open.
  const bool onTower = h.scene.GetName(ui.GetCurOpenPanel()).value_or("") == SceneUIManager::TowerMainPanel;
  if (kind != 0 && onTower) {
    const auto& pre = rt_.Get<TowerMainPanel>().PreTowerInfoTab;
    // A positive event ID in the earlier tower record means an event is already waiting, so the
    // new one needs the player's decision. Without one there is nothing to replace and no window
    // opens.
    if (pre && (*pre)[TowerInfo::eventID].i64() > 0) {
      auto& ctrls = rt_.Get<CtrlManager>();
      if (ctrls.GetCtrl(CtrlName::WndTowerEvent)) {
        ctrls.Open(CtrlName::WndTowerEvent);
        // The window is fetched after Open and may be absent. Its id, kind and change flag are set
        // together so that it describes the new event as a replacement.
        if (auto* w = rt_.Get<TowerWindows>().EventWindow()) {
          w->SetEventID(d.event);
          w->SetEventType(kind);
          w->SetIsChange(true);
        }
      } else {
        h.log.Info("WndTowerExplore: WndTowerEvent is not registered; the new devil event waits on the tower screen");
      }
    }
  }
  // The bags are redrawn after the stones were stored, so they show the new counts, and only if
  // their panels exist in the scene.
  if (!h.scene.Find(SceneUIManager::WndTowerPackagePanel).IsNull())
    rt_.Get<WndTowerPackageCtrl>().RefreshTowerPackageItem();
  if (!h.scene.Find(SceneUIManager::WndPackagePanel).IsNull()) rt_.Get<WndPackageCtrl>().RefreshTowerPackageItem();
  ui.ExitWndPanel(obj_);
}

}  // namespace game
