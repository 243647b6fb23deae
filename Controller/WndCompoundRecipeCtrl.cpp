/*
 * Lists the fusion recipes by cloning one row template into a grid, once each time the window is
 * created. OnCreate fetches the template, then createRecipePanel walks the recipe table and
 * FillRow writes each row's labels. The recipe's Show code settles how much of the ingredients is
 * revealed, and CheckRole, which searches the view's monster list, settles which names are dimmed.
 * Closing runs through ExitWndPanel, reached from the back button or from a method registered by
 * name with the host.
 */
#include "Controller/WndCompoundRecipeCtrl.h"

#include <string>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/MonsterFace.h"
#include "View/WndCompoundRecipePanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Colour channels are fractions of 1, so 165 out of 255 becomes about 0.647.
const host::Color kDim{165 / 255.0, 146 / 255.0, 126 / 255.0, 1};

}  // namespace

WndCompoundRecipeCtrl::WndCompoundRecipeCtrl(Runtime& rt)
    : ScreenController(rt, "WndCompoundRecipe"), view_(rt.Get<WndCompoundRecipePanel>()) {
  // The registered function captures this, so the destructor must unregister it; a later call by
  // name would otherwise reach a destroyed controller.
  rt.Host().methods.Register(std::string(kExitMethod), [this](const host::HostArgs&) { ExitWndPanel(); });
}

WndCompoundRecipeCtrl::~WndCompoundRecipeCtrl() { rt_.Host().methods.Unregister(std::string(kExitMethod)); }

void WndCompoundRecipeCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_);
  view_.WndCompoundRecipe_Item = pb ? pb->GetGameObject("WndCompoundRecipe_Item") : host::ObjRef{};
  // Only logged: createRecipePanel then adds no rows, but the window still opens and can be
  // closed.
  if (view_.WndCompoundRecipe_Item.IsNull())
    HostRef().log.Error("data/panels/WndCompoundRecipe.json: no template \"WndCompoundRecipe_Item\"");
  InitPanel();
  InitEventListener();
}

void WndCompoundRecipeCtrl::InitPanel() { createRecipePanel(); }

void WndCompoundRecipeCtrl::InitEventListener() { ListenClick(view_.BtnBack); }

void WndCompoundRecipeCtrl::OnClick(host::ObjRef widget) {
  if (HostRef().scene.GetName(widget).value_or("") == "BtnBack") ExitWndPanel();
}

void WndCompoundRecipeCtrl::ExitWndPanel() {
  // The call can come by name while no window is open, so a dead object is ignored.
  if (HostRef().scene.IsAlive(obj_)) rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

// Ids are compared as text, so 10012 is matched by an owned \"10012\" or \"11012\". Every call
// scans the list until it finds a match, and null entries are skipped. Without a list nothing
// counts as owned.
bool WndCompoundRecipeCtrl::CheckRole(int64_t id) const {
  if (!view_.m_LisUserAllMonster) return false;
  const std::string a = std::to_string(id), b = std::to_string(id + 1000);
  for (const MonsterPtr& m : *view_.m_LisUserAllMonster) {
    if (!m) continue;
    const std::string owned = (*m)[UserMonster::MonsterID].text();
    if (owned == a || owned == b) return true;
  }
  return false;
}

void WndCompoundRecipeCtrl::createRecipePanel() {
  auto& scene = HostRef().scene;
  if (view_.WndCompoundRecipe_Item.IsNull() || !scene.IsAlive(view_.Grid)) return;
  for (const ExcelRow* recipe : rt_.Excel().GetExcel_SacrificeByPreview()) {
    if (!recipe) continue;
    host::ObjRef row = scene.Clone(view_.WndCompoundRecipe_Item, view_.Grid);
    scene.SetName(row, "item_" + std::string(recipe->Get("Preview").value_or(std::string_view())));
    FillRow(row, *recipe);
  }
  // One layout pass after the last clone places all the rows together.
  scene.Reposition(view_.Grid);
}

void WndCompoundRecipeCtrl::FillRow(host::ObjRef row, const ExcelRow& recipe) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  auto label = [&](const char* name) { return scene.FindChild(row, name); };
  auto set = [&](host::ObjRef w, const std::string& text) { MonsterFace::SetText(scene, w, text); };
  auto dim = [&](host::ObjRef w) {
    if (auto* l = scene.Get<host::Label>(w)) l->color = kDim;
  };
  // Gives the colour tag that goes in front of a text, taken from the monster's quality. A quality
  // without an entry gives an empty pair of brackets.
  auto tagOf = [&](int64_t monsterId) {
    const FuncScript::QualityInfo* q = FuncScript::QualityInfoOf(Squads::CellI64(excel.GetExcel_role(monsterId, "Quality")));
    return "[" + std::string(q ? q->color : std::string_view()) + "]";
  };
  // A Preview cell that holds no whole number counts as id 0.
  const int64_t result = host::IntegerOf<int64_t>(recipe.Number("Preview")).value_or(0);
  const std::string r = tagOf(result);
  const std::string number = Squads::CellText(excel.GetExcel_role(result, "Number"));
  set(label("Label_id"), r + number + ".");
  dim(label("Label_id"));
  set(label("Label_name"), r + Squads::CellText(excel.GetExcel_role(result, "MonsterName")));
  if (!CheckRole(result)) dim(label("Label_name"));

  std::string code = std::string(recipe.Get("Show").value_or(std::string_view()));
  // A recipe coded \"2\" hides its ingredients until its result is in the gallery; from then on it
  // is shown as if coded \"1\". Codes other than 1, 2 and 4 match no branch below, so the
  // ingredient labels keep the template's text.
  if (code == "2" && rt_.Data().IsHaveGallery(Value(result))) code = "1";
  dim(label("Label_maID"));
  dim(label("Label_jaID"));
  struct Side {
    const char* column;
    const char* idLabel;
    const char* nameLabel;
    const char* mark;
  };
  // Both ingredients go through the same steps and differ only in column, labels and mark, so the
  // row reads as result = major + minor.
  for (const Side& side : {Side{"MajorMonster", "Label_maID", "Label_maName", "="},
                           Side{"MinorMonster", "Label_jaID", "Label_jaName", "+"}}) {
    // The second letter tells the columns apart: 'a' in MajorMonster, 'i' in MinorMonster.
    // Renaming a column can break this test.
    const bool major = side.column[1] == 'a';
    const host::ObjRef idL = label(side.idLabel), nameL = label(side.nameLabel);
    const int64_t v = host::IntegerOf<int64_t>(recipe.Number(side.column)).value_or(0);
    if (code == "1") {
      // Below 10000 the value is a category. It has no quality of its own, so it borrows the
      // result's colour tag, and its name is always dimmed.
      if (v < 10000) {
        set(idL, std::string("[D6C7DB]") + side.mark + " [-]" + r + std::to_string(v) + ".");
        set(nameL, r + std::string(FuncScript::CategoryNameOf(v)));
        dim(nameL);
      } else {
        // A specific monster carries its own quality colour and is dimmed only when the player
        // does not own it.
        const std::string m = tagOf(v);
        set(idL, std::string("[D6C7DB]") + side.mark + " [-]" + m + Squads::CellText(excel.GetExcel_role(v, "Number")) + ".");
        set(nameL, m + Squads::CellText(excel.GetExcel_role(v, "MonsterName")));
        if (!CheckRole(v)) dim(nameL);
      }
    } else if (code == "2") {
      set(idL, std::string("[D6C7DB]") + side.mark);
      set(nameL, "[CA9359]???");
    } else if (code == "4") {
      set(idL, "");
      set(nameL, major ? Bold("[725745]暂未开放") : "");
    }
  }
}

}  // namespace game
