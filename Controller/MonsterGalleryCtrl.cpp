/*
 * Shows the catalogue of species as a scrolling grid, with a category filter and a count of how
 * many the player has collected. The cells come from the role table, not from owned monsters; the
 * player's gallery decides only the overlay and the count. BuildRows prepares the rows for the
 * current category, CreateWrapContent lays out the row objects, and OnUpdateItem fills them.
 * Choosing a filter stores the category and repeats the first two steps in that order. Cells and
 * toggles carry their id or category in their object name, which OnClick reads back.
 */
#include "Controller/MonsterGalleryCtrl.h"

#include <algorithm>
#include <set>
#include <string>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterGalleryPanel.h"
#include "View/MonsterGrid.h"
#include "host/Host.h"
#include "host/scene/KoUIWrapContent.h"
#include "host/scene/PanelBehaviour.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Both the grid and the count start from this list, so they agree on which species exist. The
// pointers refer to the table's own rows and are valid only as long as those rows are.
ExcelRowList ListedRoles(const ExcelManager& excel) {
  ExcelRowList out;
  for (const ExcelRow* r : excel.GetExcel_roleList())
    if (r && r->Number("Leader") == 0) out.push_back(r);
  return out;
}

// A row without an id gives an empty string. The text form is what the cell names and the gallery
// lookup use.
std::string IdOf(const ExcelRow& r) { return std::string(r.Get("MonsterId").value_or("")); }

}  // namespace

MonsterGalleryCtrl::MonsterGalleryCtrl(Runtime& rt)
    : ScreenController(rt, "MonsterGallery"), view_(rt.Get<MonsterGalleryPanel>()) {
  // The callback captures this under a fixed name, so it must be unregistered before the
  // controller goes away, as the destructor does.
  rt.Host().methods.Register(std::string(kRowCallback), [this](const host::HostArgs& a) {
    OnUpdateItem(host::ArgObj(a, 0), host::ArgInt(a, 1, HostRef().log), host::ArgInt(a, 2, HostRef().log));
  });
}

MonsterGalleryCtrl::~MonsterGalleryCtrl() { rt_.Host().methods.Unregister(std::string(kRowCallback)); }

void MonsterGalleryCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  // The templates have to be fetched before InitPanel, which builds the rows and the filter from
  // them.
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void MonsterGalleryCtrl::InitAssetBundle() {
  auto& h = HostRef();
  // If the screen object has no panel behaviour, the templates are left as they were.
  if (!host::PanelBehaviour::Of(h.scene, obj_)) return;
  auto get = [this](const char* name) { return RowTemplate(name); };
  view_.Grid_MonsterIconList = get("Grid_MonsterIconList");
  view_.Sp_MonsterIcon_Bg = get("Sp_MonsterIcon_Bg");
  view_.Pnl_Filter = get("Pnl_Filter");
  view_.Toggle = get("Toggle");
}

void MonsterGalleryCtrl::InitPanel() {
  SetUserAllMonsterTab();
  CreateWrapContent();
  CreateFilter();
  ShowGalleryNum();
}

void MonsterGalleryCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_FilterMonster);
}

std::vector<ExcelRowList> MonsterGalleryCtrl::BuildRows(const ExcelManager& excel, int category) {
  ExcelRowList kept;
  for (const ExcelRow* r : ListedRoles(excel))
    if (category == 0 || r->Number("Category") == category) kept.push_back(r);
  // The ids are compared as numbers here: quality 5 with ids 30 and 12 and quality 4 with id 1
  // come out as 12, 30, 1.
  std::stable_sort(kept.begin(), kept.end(), [](const ExcelRow* a, const ExcelRow* b) {
    const double qa = a->Number("Quality"), qb = b->Number("Quality");
    if (qa != qb) return qa > qb;
    return a->Number("MonsterId") < b->Number("MonsterId");
  });
  return MonsterGrid::CutRows(std::move(kept), MonsterGalleryPanel::kPerRow);
}

// Putting the gallery into a set first makes a repeated entry count once. With species 1, 2 and 3
// listed and a gallery of 2, 2 and 9, the result is 1 of 3, since 9 is not listed. A null gallery
// collects 0.
MonsterGalleryCtrl::Count MonsterGalleryCtrl::CountGallery(const ExcelManager& excel, const ValueList* gallery) {
  Count c;
  std::set<std::string> held;
  if (gallery)
    for (const Value& v : *gallery) held.insert(v.text());
  for (const ExcelRow* r : ListedRoles(excel)) {
    ++c.listed;
    if (held.count(IdOf(*r))) ++c.collected;
  }
  return c;
}

void MonsterGalleryCtrl::SetUserAllMonsterTab() {
  view_.m_UserAllMonsterTab = BuildRows(rt_.Excel(), view_.m_CurCategory);
  MonsterGrid::SetScrollable(HostRef().scene, view_.ScrollView_Monster, MonsterGrid::Listed(view_.m_UserAllMonsterTab),
                             MonsterGalleryPanel::kNoScrollMax);
}

// Takes the number of rows from m_UserAllMonsterTab, so SetUserAllMonsterTab has to run first. The
// scroll is reset because a new category can give a much shorter list.
void MonsterGalleryCtrl::CreateWrapContent() {
  auto& h = HostRef();
  MonsterGrid::ResetScroll(h.scene, view_.ScrollView_Monster);
  const MonsterGrid::RowSpec spec{view_.Grid_MonsterIconList, view_.Sp_MonsterIcon_Bg, view_.Grid_Monster,
                                  MonsterGalleryPanel::kRowObjects, MonsterGalleryPanel::kPerRow,
                                  MonsterGalleryPanel::kItemHeight, kCellUnfilled, true, "MonsterGalleryCtrl"};
  MonsterGrid::BuildRows(h, spec, view_.Grid_MonsterIconListObjTab, static_cast<int>(view_.m_UserAllMonsterTab.size()),
                         [this](host::ObjRef cell, int, int) { ListenClick(cell); });
}

void MonsterGalleryCtrl::OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex) {
  (void)wrapIndex;
  auto& scene = HostRef().scene;
  const auto& gd = rt_.Data();
  // Cells of the catalogue: the table's row, not an owned monster.
  MonsterGrid::FillRow(scene, row, MonsterGrid::RowAt(view_.m_UserAllMonsterTab, realIndex),
                       [&](host::ObjRef cell, const ExcelRow& r) {
                         const std::string id = IdOf(r);
                         scene.SetActive(cell, true);
                         // OnClick takes the species id from this name, so the prefix and the id
                         // must stay in this form.
                         scene.SetName(cell, std::string(kCellNamePrefix) + id);
                         // Qualities above 5 share the frame of 5, so 7 gives
                         // \"Common_Quality_5\"; a value with no integer form gives frame 0.
                         const int64_t q = std::min<int64_t>(host::IntegerOf<int64_t>(r.Number("Quality")).value_or(0), 5);
                         if (auto* s = scene.Get<host::Sprite>(cell)) s->spriteName = "Common_Quality_" + std::to_string(q);
                         if (auto icon = r.Get("MonsterIcon"))
                           if (auto* s = scene.Get<host::Sprite>(scene.FindChild(cell, "Sp_Icon")))
                             s->spriteName = std::string(*icon);
                         const std::string number(r.Get("Number").value_or(""));
                         if (auto* l = scene.Get<host::Label>(scene.FindChild(cell, "La_Name")))
                           l->text = Bold("No." + (ReadNumber(number) > 1000 ? std::string("???") : number));
                         scene.SetActive(scene.FindChild(cell, "Sp_Shar"), r.Number("MonsterFlash") == 1);
                         scene.SetActive(scene.FindChild(cell, "Sp_JI"), r.Get("Evolution").value_or("") == "1");
                         // The overlay is on while the gallery lacks the species.
                         scene.SetActive(scene.FindChild(cell, "Sp_Flash"), !gd.IsHaveGallery(Value(id)));
                       });
}

void MonsterGalleryCtrl::CreateFilter() {
  auto& scene = HostRef().scene;
  if (view_.Pnl_Filter.IsNull() || view_.Sp_Bg.IsNull()) return;
  host::ObjRef panel = scene.Clone(view_.Pnl_Filter, view_.Sp_Bg);
  scene.SetName(panel, "Pnl_Filter");
  view_.m_PnlFilterObj = panel;
  host::ObjRef grid = scene.FindChild(panel, "Grid_Toggle");
  if (!view_.Toggle.IsNull() && !grid.IsNull()) {
    const auto names = FuncScript::GetCategoryName();
    // Toggle 0 stands for all categories; toggles 1 to 9 take the name at index c - 1, so toggle 3
    // uses names[2]. A category past the end of the names gets an empty label.
    for (int c = 0; c <= 9; ++c) {
      host::ObjRef tog = scene.Clone(view_.Toggle, grid);
      scene.SetName(tog, std::string(kTogglePrefix) + std::to_string(c));
      const std::string label = c == 0 ? std::string(StrDefin::STR_ALL)
                                       : std::string(c <= static_cast<int>(names.size()) ? names[c - 1] : "");
      if (auto* l = scene.Get<host::Label>(scene.FindChild(tog, "ToggleLabel"))) l->text = Bold(label);
      if (auto* t = scene.Get<host::Toggle>(tog)) t->value = c == 0;
      ListenClick(tog);
    }
    // Repositioned once, after all the toggles are in the grid.
    scene.Reposition(grid);
  }
  ListenClick(scene.FindChild(panel, "Btn_Close"));
  ShowOrHideFilter(false);
}

void MonsterGalleryCtrl::ShowOrHideFilter(bool shown) { HostRef().scene.SetActive(view_.m_PnlFilterObj, shown); }

// The category filter plays no part in this count, so choosing a category does not require calling
// it again.
void MonsterGalleryCtrl::ShowGalleryNum() {
  // Species collected among those listed: the leader's own species, which
  // every gallery holds, is not one of them, and an empty gallery shows 0.
  const Count c = CountGallery(rt_.Excel(), rt_.Data().Gallery().get());
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Label_num))
    l->text = Bold(std::to_string(c.collected) + "/" + std::to_string(c.listed));
}

void MonsterGalleryCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Back") {
    ctrls.Open(CtrlName::Monster);
  } else if (name == "Btn_FilterMonster") {
    ShowOrHideFilter(true);
  } else if (name == "Btn_Close") {
    ShowOrHideFilter(false);
  } else if (name.starts_with(kTogglePrefix)) {
    // \"Toggle_3\" leaves \"3\" and selects category 3; a suffix that is not a whole number is
    // ignored.
    const auto c = Value(std::string_view(name).substr(kTogglePrefix.size())).whole();
    if (!c) return;
    view_.m_CurCategory = static_cast<int>(*c);
    // The category must be stored before this call, which reads it, and the rows are rebuilt last
    // from the new list.
    SetUserAllMonsterTab();
    CreateWrapContent();
  } else if (name.starts_with(kCellNamePrefix)) {
    const Value id(std::string_view(name).substr(kCellNamePrefix.size()));
    // An id that is not a whole number opens nothing. Unfilled cells do not get this far, because
    // their name lacks the prefix.
    if (!id.whole()) return;
    ctrls.Open(CtrlName::MonsterDetails);
    // The card is given a species id instead of a UCID, since a catalogue cell stands for no owned
    // monster.
    rt_.Get<MonsterDetailsPanel>().SetCurMonsterID(id);
  }
}

}  // namespace game
