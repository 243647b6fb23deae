/*
 * Lists the owned monsters that suit the screen which opened the picker, and delivers the pressed
 * one to it. OnCreate records the opener's name, which then steers the header, the filter and
 * order in BuildRows, the cell labels and the delivery in Pick. SetUserAllMonsterTab stores the
 * cut rows in the view, CreateWrapContent builds row objects for them and OnUpdateItem fills one
 * row on demand, so the list must be computed before the rows are built. The filter window changes
 * category and sort through the setters and applies them with Rebuild.
 */
#include "Controller/SelMonsterCtrl.h"

#include <algorithm>
#include <unordered_map>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/BattleSquadCtrl.h"
#include "Controller/WndMonsterFilterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/MonsterGrid.h"
#include "View/SelMonsterPanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// The catalogue number: the role's Number, less 2000 above 2000.
double CatalogueNumber(const ExcelManager& excel, const Value& monsterId) {
  // The test is strict: 2000 stays 2000, while 2001 becomes 1. Two species can therefore share a
  // number, in which case the sort leaves them in roster order.
  double n = Squads::CellNum(excel.GetExcel_role(monsterId.text(), "Number"));
  return n > 2000 ? n - 2000 : n;
}

// Squad entries are compared as numbers because Pick appends them as text. A null squad contains
// nobody.
bool InSquad(const ValueList* squad, int64_t ucid) {
  if (!squad) return false;
  return std::any_of(squad->begin(), squad->end(), [&](const Value& v) { return v.num() == static_cast<double>(ucid); });
}

// A record together with its sort keys, so that a comparison looks nothing up. The id is the
// species id, not the UCID.
struct Keyed {
  MonsterPtr m;
  int64_t power = 0;
  double quality = 0, id = 0, number = 0;
};

}  // namespace

SelMonsterCtrl::SelMonsterCtrl(Runtime& rt) : ScreenController(rt, "SelMonster"), view_(rt.Get<SelMonsterPanel>()) {
  // The callback captures this, so the registration must not outlive the controller; the
  // destructor removes it. Its arguments are the row object, the wrap index and the index in the
  // list.
  rt.Host().methods.Register(std::string(kRowCallback), [this](const host::HostArgs& a) {
    OnUpdateItem(host::ArgObj(a, 0), host::ArgInt(a, 1, HostRef().log),
                 host::ArgInt(a, 2, HostRef().log));
  });
  rt.Get<WndMonsterFilterCtrl>().SetTarget(SceneUIManager::SelMonsterPanel, this);
}

SelMonsterCtrl::~SelMonsterCtrl() {
  // Both the callback and the filter target point at this object and have to go with it.
  rt_.Host().methods.Unregister(std::string(kRowCallback));
  rt_.Get<WndMonsterFilterCtrl>().SetTarget(SceneUIManager::SelMonsterPanel, nullptr);
}

void SelMonsterCtrl::SetClient(std::string_view panelName, MonsterPickerClient* client) {
  // The map does not own its clients: one that goes away must first clear its entry with null, or
  // a later pick would call through a dangling pointer. Setting a name again replaces its client.
  if (client)
    clients_[std::string(panelName)] = client;
  else
    clients_.erase(std::string(panelName));
}

MonsterPickerClient* SelMonsterCtrl::GetClient(std::string_view panelName) const {
  auto it = clients_.find(std::string(panelName));
  return it == clients_.end() ? nullptr : it->second;
}

// Category and sort live in the view, so setting them leaves the list as it is until Rebuild runs.
int SelMonsterCtrl::GetFilterCategory() const { return view_.GetFilterCategory(); }
void SelMonsterCtrl::SetFilterCategory(int category) { view_.SetFilterCategory(category); }
void SelMonsterCtrl::SetSort(int sort) { view_.SetSort(sort); }

void SelMonsterCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  // Taken before AddPanel changes the panel stack; the rest of the screen relies on this name.
  view_.m_PreOpenPanel = HostRef().scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void SelMonsterCtrl::InitAssetBundle() {
  auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_);
  if (!pb) return;
  view_.Grid_MonsterIconList = RowTemplate("Grid_MonsterIconList");
  view_.Sp_MonsterIcon = RowTemplate("Sp_MonsterIcon");
}

void SelMonsterCtrl::InitPanel() {
  SetInfo();
  SetUserAllMonsterTab();
  CreateWrapContent();
}

void SelMonsterCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_FilterMonster);
}

void SelMonsterCtrl::SetInfo() {
  // Fusion alone changes the header; for other openers the panel's own texts stay.
  if (view_.m_PreOpenPanel != SceneUIManager::CompoundPanel) return;
  auto& scene = HostRef().scene;
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Text01)) l->text = "";
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Text02)) l->text = Bold(StrDefin::STR_YES_EMBATTLE_NOSHOW);
}

std::vector<std::vector<MonsterPtr>> SelMonsterCtrl::BuildRows(const GameDataManager& data, const ExcelManager& excel,
                                                               const ListInput& in) {
  // The role columns the rule reads, looked up once per species.
  struct RoleKeys {
    double category = 0, quality = 0, number = 0;
  };
  std::unordered_map<std::string, RoleKeys> roles;
  // Callers may keep the returned reference: an unordered_map does not move its elements when it
  // grows, so the pointers collected in keys stay valid while more species are added.
  auto roleOf = [&](const Value& id) -> const RoleKeys& {
    std::string key = id.text();
    auto it = roles.find(key);
    if (it != roles.end()) return it->second;
    RoleKeys k;
    k.category = Squads::CellNum(excel.GetExcel_role(key, "Category"));
    k.quality = Squads::CellNum(excel.GetExcel_role(key, "Quality"));
    k.number = CatalogueNumber(excel, id);
    return roles.emplace(std::move(key), k).first->second;
  };

  // A new list over the store's records: sorting it never reorders the store.
  MonsterList kept;
  std::vector<const RoleKeys*> keys;
  // Without a roster the list stays empty, yet still goes through CutRows.
  if (auto roster = data.Monsters()) {
    kept.reserve(roster->size());
    keys.reserve(roster->size());
    // The formation filter looks at the active squad alone, fusion and the black market at the
    // members of all squads.
    const ValueList* active = data.GetCurEmbattle();
    const ValueList all = data.GetAllEmbattle();
    auto excluded = [&](int64_t ucid) { return std::find(in.excluded.begin(), in.excluded.end(), ucid) != in.excluded.end(); };
    const Value wanted(in.selMonsterId);
    for (const MonsterPtr& m : *roster) {
      if (!m) continue;
      const UserMonster& r = *m;
      const int64_t ucid = r[UserMonster::UCID].i64();
      const Value& id = r[UserMonster::MonsterID];
      const RoleKeys& role = roleOf(id);
      if (in.category != 0 && role.category != in.category) continue;
      // A monster standing in another squad is still offered to the formation screen.
      if (in.opener == SceneUIManager::BattleSquadPanel) {
        if (InSquad(active, ucid)) continue;
      } else if (in.opener == SceneUIManager::CompoundPanel) {
        // Fusion leaves out squad members, the leader and whatever the opener has ruled out
        // itself.
        if (InSquad(&all, ucid) || r[UserMonster::IsLeader].num() != 0 || excluded(ucid)) continue;
      } else if (in.opener == SceneUIManager::MonsterTransferPanel) {
        // Transfer rules out just the leader; squad members stay listed, and the excluded list is
        // not consulted.
        if (r[UserMonster::IsLeader].num() != 0) continue;
      } else if (in.opener == SceneUIManager::BlackShopPanel) {
        // Untouched means level, class and break-up still at 1 and wake-up and strong level at 0;
        // a monster raised to level 2 is no longer offered.
        const bool untouched = r[UserMonster::MonsterLevel].num() == 1 && r[UserMonster::MonsterClass].num() == 1 &&
                               r[UserMonster::BreakUp].num() == 1 && r[UserMonster::WakeUpLevel].num() == 0 &&
                               r[UserMonster::StrongLevel].num() == 0;
        // An exchange consumes the monster: never the leader or a squad member,
        // whose squad entry would be left pointing at nothing.
        if (!id.NumEquals(wanted) || !untouched || excluded(ucid) || InSquad(&all, ucid) ||
            r[UserMonster::IsLeader].num() != 0)
          continue;
      }
      // Both lists grow in step, so one index means the same monster in each. Sorting has to wait
      // until they are joined in keyed.
      kept.push_back(m);
      keys.push_back(&role);
    }
  }
  // Keys once per monster, not per comparison; ties keep the roster's order,
  // and every comparator is a strict ordering.
  const bool byNumber = in.opener == SceneUIManager::CompoundPanel && in.sort == SelMonsterPanel::SortType::SortQuality;
  std::vector<Keyed> keyed(kept.size());
  // The number sort never compares powers, so zeros fill the column and the power calculation is
  // skipped.
  const std::vector<int64_t> powers = byNumber ? std::vector<int64_t>(kept.size()) : data.GetBattlePowers(kept);
  for (size_t i = 0; i < kept.size(); ++i)
    keyed[i] = Keyed{kept[i], powers[i], keys[i]->quality, (*kept[i])[UserMonster::MonsterID].num(), keys[i]->number};
  if (byNumber) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.number < b.number; });
  } else if (in.sort == SelMonsterPanel::SortType::SortQuality) {
    // Highest quality first, then power, then species id: quality 4 with power 10 comes before
    // quality 3 with power 900.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.quality != b.quality) return a.quality > b.quality;
      if (a.power != b.power) return a.power > b.power;
      return a.id > b.id;
    });
  } else if (in.sort == SelMonsterPanel::SortType::SortBattlePower) {
    // Power leads here, so that same pair is listed the other way round; quality and then species
    // id settle equal powers.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.power != b.power) return a.power > b.power;
      if (a.quality != b.quality) return a.quality > b.quality;
      return a.id > b.id;
    });
  }
  MonsterList listed;
  listed.reserve(keyed.size());
  // The pointers are moved out, which leaves keyed without records; it must not be read after
  // this. A sort value that matched no branch arrives here in roster order.
  for (Keyed& k : keyed) listed.push_back(std::move(k.m));
  // Seven monsters make a row of five and a row of two; ten make two full rows and an empty one.
  return MonsterGrid::CutRows(std::move(listed), SelMonsterPanel::kPerRow);
}

void SelMonsterCtrl::SetUserAllMonsterTab() {
  ListInput in;
  in.opener = view_.m_PreOpenPanel;
  in.category = view_.GetFilterCategory();
  in.sort = view_.GetSort();
  in.selMonsterId = view_.SelMonsterID.text();
  // An opener without a registered client rules nothing out.
  if (MonsterPickerClient* c = GetClient(in.opener)) in.excluded = c->PickerExcluded();
  view_.m_UserAllMonsterTab = BuildRows(rt_.Data(), rt_.Excel(), in);
  MonsterGrid::SetScrollable(HostRef().scene, view_.ScrollView_Monster, MonsterGrid::Listed(view_.m_UserAllMonsterTab),
                             SelMonsterPanel::kNoScrollMax);
}

void SelMonsterCtrl::CreateWrapContent() {
  auto& h = HostRef();
  // Rebuild also comes through here with a list of another length, so the scroll position is reset
  // before the rows are built.
  MonsterGrid::ResetScroll(h.scene, view_.ScrollView_Monster);
  const MonsterGrid::RowSpec spec{view_.Grid_MonsterIconList, view_.Sp_MonsterIcon, view_.Grid_Monster,
                                  SelMonsterPanel::kRowObjects, SelMonsterPanel::kPerRow, SelMonsterPanel::kItemHeight,
                                  MonsterGrid::kIconUnfilled, false, "SelMonsterCtrl"};
  // The listener is not tied to a monster, because a row's icons are filled again with others;
  // OnClick reads the UCID from the icon's name at the time of the press.
  MonsterGrid::BuildRows(h, spec, view_.Grid_MonsterIconListObjTab, static_cast<int>(view_.m_UserAllMonsterTab.size()),
                         [this](host::ObjRef icon, int, int) { ListenClick(icon); });
}

// Fills one row object with the entry at realIndex. The row is passed in directly, so its wrap
// index is not needed.
void SelMonsterCtrl::OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex) {
  (void)wrapIndex;
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  auto& gd = rt_.Data();
  const ValueList* active = gd.GetCurEmbattle();
  const bool fusion = view_.m_PreOpenPanel == SceneUIManager::CompoundPanel;
  MonsterGrid::FillRow(scene, row, MonsterGrid::RowAt(view_.m_UserAllMonsterTab, realIndex),
                       [&](host::ObjRef icon, const UserMonster& m) {
                         MonsterGrid::FillMonsterCell(scene, excel, gd, icon, m, MonsterGrid::kIconNamePrefix);
                         // The picker also marks monsters in the active squad, and numbers them for fusion.
                         if (fusion) {
                           host::ObjRef no = scene.FindChild(icon, "Lbl_No");
                           scene.SetActive(no, true);
                           if (auto* l = scene.Get<host::Label>(no))
                             l->text = Bold("No." + host::NumberText(CatalogueNumber(excel, m[UserMonster::MonsterID])));
                         }
                         // Set either way on each fill, so an icon used again loses the mark of
                         // the monster it showed before.
                         scene.SetActive(scene.FindChild(icon, "Sp_IsEmbattle"), InSquad(active, m[UserMonster::UCID].i64()));
                       });
}

void SelMonsterCtrl::OnClick(host::ObjRef widget) {
  auto& h = HostRef();
  const std::string name = h.scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    rt_.Get<SceneUIManager>().ExitPanel();
  } else if (name == "Btn_FilterMonster") {
    rt_.Get<CtrlManager>().Open(CtrlName::WndMonsterFilter);
    // Passes on the category in force, so the window starts from the filter the list is using.
    rt_.Get<WndMonsterFilterPanel>().SetFilterCategory(view_.GetFilterCategory());
  } else if (auto ucid = MonsterGrid::CellUcid(name)) {
    Pick(*ucid);
  }
}

void SelMonsterCtrl::Pick(int64_t ucid) {
  auto& ui = rt_.Get<SceneUIManager>();
  // A copy, as the name is still needed after ExitPanel.
  const std::string opener = view_.m_PreOpenPanel;
  if (opener == SceneUIManager::BattleSquadPanel) {
    auto& data = rt_.Data();
    ValueList* squad = data.GetCurEmbattle();
    auto dic = data.MonsterDic();
    // The membership test keeps a repeated press from adding the same monster twice.
    if (!squad || !dic || InSquad(squad, ucid)) return;
    auto it = dic->find(ucid);
    if (it == dic->end() || !it->second) return;
    const int64_t species = (*it->second)[UserMonster::MonsterID].i64();
    // Checked against the squad before the monster joins it. A refusal shows its message and
    // leaves the picker open for another choice.
    if (!Squads::UnderSpeciesLimit(rt_.Excel(), *squad, *dic, species)) {
      ui.ShowMsgInfo(MsgCode::ROLE_EMBATTLE_LIMIT);
      return;
    }
    // The squad list is edited in place, and before the formation screen is asked to create the
    // monster's child object.
    squad->push_back(Value(std::to_string(ucid)));
    ui.ExitPanel();
    rt_.Get<BattleSquadCtrl>().CreateOneMonsterChild(ucid);
    return;
  }
  MonsterPickerClient* client = GetClient(opener);
  // Other openers get nothing, and the picker stays open.
  if (opener != SceneUIManager::CompoundPanel && opener != SceneUIManager::MonsterTransferPanel &&
      opener != SceneUIManager::BlackShopPanel)
    return;
  // The picker is left before the client hears of the choice. If no client is registered it closes
  // all the same, and the choice is dropped with a warning.
  ui.ExitPanel();
  if (client)
    client->SelMonster(ucid);
  else
    HostRef().log.Warning("SelMonsterCtrl: no screen " + opener + " takes the chosen monster");
}

}  // namespace game
