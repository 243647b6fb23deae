/*
 * Shows the player's monsters as a scrolling grid beside a pane that describes the selected one.
 * BuildRows filters and sorts the roster by the category and sort kept in the panel,
 * CreateWrapContent lays out the row objects, and OnUpdateItem fills them. The selection is held
 * as a cell object instead of an id; GetSelMonsterUcid derives the UCID from that cell's name, and
 * the pane and the long press both rely on it. Rebuilding the rows drops the selection, and the
 * first cell is selected again when it is filled.
 */
#include "Controller/MonsterListCtrl.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndMonsterFilterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterGrid.h"
#include "View/MonsterListPanel.h"
#include "host/Host.h"
#include "host/scene/KoUIWrapContent.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

MonsterListCtrl::MonsterListCtrl(Runtime& rt) : ScreenController(rt, "MonsterList"), view_(rt.Get<MonsterListPanel>()) {
  rt.Host().methods.Register(std::string(kRowCallback), [this](const host::HostArgs& a) {
    OnUpdateItem(host::ArgObj(a, 0), host::ArgInt(a, 1, HostRef().log), host::ArgInt(a, 2, HostRef().log));
  });
  // The filter window keeps a pointer to this controller for this screen, which the destructor has
  // to clear.
  rt.Get<WndMonsterFilterCtrl>().SetTarget(SceneUIManager::MonsterListPanel, this);
}

MonsterListCtrl::~MonsterListCtrl() {
  timer_.Stop();
  rt_.Host().methods.Unregister(std::string(kRowCallback));
  // Clears the pointer given in the constructor, so the filter window does not call into a
  // destroyed controller.
  rt_.Get<WndMonsterFilterCtrl>().SetTarget(SceneUIManager::MonsterListPanel, nullptr);
}

int MonsterListCtrl::GetFilterCategory() const { return view_.GetFilterCategory(); }
// The filter category and the sort are kept by the panel, and BuildRows receives them the next
// time SetUserAllMonsterTab runs.
void MonsterListCtrl::SetFilterCategory(int category) { view_.SetFilterCategory(category); }
void MonsterListCtrl::SetSort(int sort) { view_.SetSort(sort); }

void MonsterListCtrl::OnCreate(host::ObjRef obj) {
  auto& h = HostRef();
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  // A timer from an earlier opening is stopped first, so that two never advance the same press.
  timer_.Stop();
  timer_ = h.scheduler.CreateTimer(0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void MonsterListCtrl::Close() {
  timer_.Stop();
  // Without this reset, a press cut short by closing would still look held when the screen opens
  // again.
  view_.m_IsPress = false;
  view_.m_IsPressTime = 0;
}

void MonsterListCtrl::InitAssetBundle() {
  auto& h = HostRef();
  // Without a panel behaviour on the screen object, the view keeps the template references it had.
  if (!host::PanelBehaviour::Of(h.scene, obj_)) return;
  auto get = [this](const char* name) { return RowTemplate(name); };
  view_.paneTemplates.Pnl_ComboInfo = get("Pnl_ComboInfo");
  view_.paneTemplates.Sp_ComboChild = get("Sp_ComboChild");
  view_.paneTemplates.Sp_LeaderInfoBg = get("Sp_LeaderInfoBg");
  view_.paneTemplates.Sp_SkillIconBg = get("Sp_SkillIconBg");
  view_.Sp_MonsterIcon = get("Sp_MonsterIcon");
  view_.Grid_MonsterIconList = get("Grid_MonsterIconList");
}

void MonsterListCtrl::InitPanel() {
  auto& pane = view_.Pane();
  // The pane is bound and its children are created before the rows, because filling the first cell
  // selects it and shows it in the pane. The last callback lets the pane ask for the current
  // selection at any time.
  pane.Bind(view_.paneWidgets, view_.paneTemplates, [this](host::ObjRef w) { ListenClick(w); },
            [this](host::ObjRef w) { ListenPress(w); }, [this] { return GetSelMonsterUcid(); });
  pane.CreateLeaderInfo();
  pane.CreateSkillChild();
  SetUserAllMonsterTab();
  CreateWrapContent();
  ShowMonsterNum();
}

void MonsterListCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_MonsterFilter);
  ListenPress(view_.paneWidgets.Sp_ShowComboTeam);
}

// Category 0 keeps every monster. A sort value other than the two handled below leaves the
// roster's order. The rows share the roster's records instead of copying them.
std::vector<std::vector<MonsterPtr>> MonsterListCtrl::BuildRows(const GameDataManager& data, const ExcelManager& excel,
                                                                int category, int sort) {
  struct RoleKeys {
    double category = 0, quality = 0;
  };
  // Reads the role table once per species. The entries below point into this map, which is sound
  // because an unordered_map keeps its elements in place when it grows, and none is erased here.
  std::unordered_map<std::string, RoleKeys> roles;
  struct Keyed {
    MonsterPtr m;
    const RoleKeys* role = nullptr;
    const std::string* id = nullptr;
    int64_t power = 0;
  };
  std::vector<Keyed> keyed;
  MonsterList kept;
  if (auto roster = data.Monsters()) {
    keyed.reserve(roster->size());
    kept.reserve(roster->size());
    for (const MonsterPtr& m : *roster) {
      if (!m) continue;
      const Value& id = (*m)[UserMonster::MonsterID];
      std::string key = id.text();
      auto it = roles.find(key);
      if (it == roles.end()) {
        RoleKeys k{Squads::CellNum(excel.GetExcel_role(key, "Category")),
                   Squads::CellNum(excel.GetExcel_role(key, "Quality"))};
        it = roles.emplace(std::move(key), k).first;
      }
      if (category != 0 && it->second.category != category) continue;
      // The id pointer refers to the key stored in the map, since the local key may have been
      // moved from. keyed and kept are filled together, so index i means the same monster in both.
      keyed.push_back(Keyed{m, &it->second, &it->first, 0});
      kept.push_back(m);
    }
  }
  const bool sorted = sort == MonsterListPanel::SortType::SortQuality || sort == MonsterListPanel::SortType::SortBattlePower;
  // The powers are computed only when a sort uses them, and the match by index has to happen
  // before keyed is reordered.
  if (sorted) {
    const std::vector<int64_t> powers = data.GetBattlePowers(kept);
    for (size_t i = 0; i < keyed.size(); ++i) keyed[i].power = powers[i];
  }
  // Higher first on every key; the monster id is compared as text.
  if (sort == MonsterListPanel::SortType::SortQuality) {
    // Quality decides first: quality 5 with power 300 comes before quality 4 with power 900. The
    // power sort below reverses that pair.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.role->quality != b.role->quality) return a.role->quality > b.role->quality;
      if (a.power != b.power) return a.power > b.power;
      return *a.id > *b.id;
    });
  } else if (sort == MonsterListPanel::SortType::SortBattlePower) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.power != b.power) return a.power > b.power;
      if (a.role->quality != b.role->quality) return a.role->quality > b.role->quality;
      return *a.id > *b.id;
    });
  }
  MonsterList listed;
  listed.reserve(keyed.size());
  for (Keyed& k : keyed) listed.push_back(std::move(k.m));
  return MonsterGrid::CutRows(std::move(listed), MonsterListPanel::kPerRow);
}

void MonsterListCtrl::SetUserAllMonsterTab() {
  view_.m_UserAllMonsterTab = BuildRows(rt_.Data(), rt_.Excel(), view_.GetFilterCategory(), view_.GetSort());
  // The number of monsters left after filtering decides whether the view scrolls, not the size of
  // the roster.
  MonsterGrid::SetScrollable(HostRef().scene, view_.ScrollView_Monster, MonsterGrid::Listed(view_.m_UserAllMonsterTab),
                             MonsterListPanel::kNoScrollMax);
}

void MonsterListCtrl::CreateWrapContent() {
  auto& h = HostRef();
  MonsterGrid::ResetScroll(h.scene, view_.ScrollView_Monster);
  // The old selection refers to a cell from the previous layout, so it is dropped before the rows
  // are rebuilt.
  view_.SetCurSelMonster({});
  view_.m_FirstObj = {};
  const MonsterGrid::RowSpec spec{view_.Grid_MonsterIconList, view_.Sp_MonsterIcon, view_.Grid_Monster,
                                  MonsterListPanel::kRowObjects, MonsterListPanel::kPerRow, MonsterListPanel::kItemHeight,
                                  MonsterGrid::kIconUnfilled, true, "MonsterListCtrl"};
  MonsterGrid::BuildRows(h, spec, view_.Grid_MonsterIconListObjTab, static_cast<int>(view_.m_UserAllMonsterTab.size()),
                         [this](host::ObjRef icon, int row, int k) {
                           ListenClick(icon);
                           ListenPress(icon);
                           // Only remembers the cell; it cannot be selected yet, because its name
                           // carries no UCID until OnUpdateItem fills it.
                           if (row == MonsterListPanel::kFirstSelectRow && k == 0) view_.m_FirstObj = icon;
                         });
}

void MonsterListCtrl::OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex) {
  (void)wrapIndex;
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  auto& gd = rt_.Data();
  MonsterGrid::FillRow(scene, row, MonsterGrid::RowAt(view_.m_UserAllMonsterTab, realIndex),
                       [&](host::ObjRef icon, const UserMonster& m) {
                         MonsterGrid::FillMonsterCell(scene, excel, gd, icon, m, MonsterGrid::kIconNamePrefix);
                         if (icon == view_.m_FirstObj) {
                           // Forgotten before selecting, so that a later refill of the same cell
                           // while scrolling does not take the selection back from the player.
                           view_.m_FirstObj = {};
                           SelectMonster(icon);
                         }
                       });
}

// Gives no value when nothing is selected, when the selected cell has been destroyed, or when its
// name holds no UCID. Because the name is read on each call, a cell refilled with another monster
// yields that monster's UCID.
std::optional<int64_t> MonsterListCtrl::GetSelMonsterUcid() const {
  auto& scene = HostRef().scene;
  host::ObjRef cell = view_.GetCurSelMonster();
  if (!scene.IsAlive(cell)) return std::nullopt;
  return MonsterGrid::CellUcid(scene.GetName(cell).value_or(""));
}

void MonsterListCtrl::SelectMonster(host::ObjRef cell) {
  auto& scene = HostRef().scene;
  host::ObjRef prev = view_.GetCurSelMonster();
  // The previous cell shrinks back only if it still exists; a rebuild may have destroyed it.
  if (scene.IsAlive(prev)) scene.PlayReverse(prev, host::TweenKind::Scale);
  // Must come before GetSelMonsterUcid, which reads the selection stored here.
  view_.SetCurSelMonster(cell);
  if (auto ucid = GetSelMonsterUcid()) {
    view_.Pane().ShowSelMonsterInfo(*ucid);
    view_.Pane().ShowSkillInfo(*ucid);
  }
  MonsterGrid::ScaleUp(scene, cell);
}

void MonsterListCtrl::ShowMonsterNum() {
  auto& scene = HostRef().scene;
  // Counts the whole roster, not the filtered rows: with 37 monsters and a limit of 100 the label
  // reads \"37/100\" under any filter. A missing roster counts as 0, and missing player data
  // leaves the limit blank.
  const size_t owned = view_.m_LisUserAllMonster ? view_.m_LisUserAllMonster->size() : 0;
  const std::string limit = view_.m_UserGameData ? (*view_.m_UserGameData)[UserGameData::HeroLimit].text() : "";
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Num)) l->text = Bold(std::to_string(owned) + "/" + limit);
}

double MonsterListCtrl::ScrollPos() const {
  return MonsterGrid::ScrollPos(HostRef().scene, view_.ScrollView_Monster);
}

void MonsterListCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Back") {
    ctrls.Open(CtrlName::Monster);
  } else if (name == "Btn_MonsterFilter") {
    ctrls.Open(CtrlName::WndMonsterFilter);
    // Hands the filter window the category in force, so that it starts from the current choice.
    rt_.Get<WndMonsterFilterPanel>().SetFilterCategory(view_.GetFilterCategory());
  } else if (name.starts_with(MonsterGrid::kIconPrefix)) {
    // Tapping the selected cell again does nothing, which keeps the pane from being refilled and
    // the scaling from being replayed.
    if (widget != view_.GetCurSelMonster()) SelectMonster(widget);
  } else if (name.starts_with("Sp_SkillIconBg")) {
    view_.Pane().ShowSkillDetilInfo(widget);
  }
}

void MonsterListCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Sp_ShowComboTeam") {
    if (pressed)
      view_.Pane().CreateComboInfo();
    else
      view_.Pane().DestroyComboInfo();
  } else if (name.starts_with(MonsterGrid::kIconPrefix)) {
    if (pressed) {
      // Selects at once on press, because TimerUpdate opens the card for the selected cell and
      // keeps no UCID of its own.
      if (widget != view_.GetCurSelMonster()) SelectMonster(widget);
      view_.m_ScrollViewPosY = ScrollPos();
      view_.m_IsPress = true;
    } else {
      view_.m_IsPress = false;
    }
    // Both press and release set the time back to zero, so short presses never add up to a long
    // one.
    view_.m_IsPressTime = 0;
  }
}

void MonsterListCtrl::TimerUpdate() {
  if (!MonsterGrid::LongPressDue(view_.m_IsPress, view_.m_IsPressTime, MonsterListPanel::MaxPressTime)) return;
  // A list that has moved since the press means the player was scrolling, so the card stays
  // closed.
  if (ScrollPos() != view_.m_ScrollViewPosY) return;
  auto ucid = GetSelMonsterUcid();
  // The cell may have been destroyed or left unfilled since the press; without a UCID there is no
  // monster to show.
  if (!ucid) return;
  rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
  rt_.Get<MonsterDetailsPanel>().SetCurMonsterUcid(Value(*ucid));
}

}  // namespace game
