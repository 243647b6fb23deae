/*
 * Lists the stages of the chapter and difficulty chosen in the view, and the monsters found there.
 * OnCreate does all the drawing: it filters the battle table, clones a stage cell for each
 * matching row, then clones a monster cell for each id in the first row's drop list. Both grids
 * are laid out at the end, and the close button is the one widget that OnClick handles.
 */
#include "Controller/WndBestDropCtrl.h"

#include <algorithm>
#include <array>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndBestDropPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// The first two fields are sprite names for the stage cell, the third is the text under its drop.
struct DropKind {
  std::string_view title, drop, label;
};
// By BestDropType 1 to 5.
constexpr std::array<DropKind, 5> kKinds = {{
    {"Common_E", "Common_ExpBook", "经验书"},
    {"Common_Gold", "Common_Gold", "金币"},
    {"Common_Star_2", "Common_Gold", ""},
    {"Common_Qiandai", "Common_SoulStone", "灵魂聚合体"},
    {"Common_Kulou", "Common_Reel_4", "召唤卷轴"},
}};

// A missing cell becomes empty text. Trimming matters because the results are parsed as numbers
// and compared with exact text such as "1".
std::string Text(std::optional<std::string_view> v) { return v ? Trim(*v) : std::string(); }

}  // namespace

WndBestDropCtrl::WndBestDropCtrl(Runtime& rt) : ScreenController(rt, "WndBestDrop"), view_(rt.Get<WndBestDropPanel>()) {}

void WndBestDropCtrl::OnCreate(host::ObjRef obj) {
  auto& scene = HostRef().scene;
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  ListenClick(view_.Btn_Close);
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef passTemplate = pb ? pb->GetGameObject("PassItem") : host::ObjRef{};
  host::ObjRef qualityTemplate = pb ? pb->GetGameObject("Quality_Bg") : host::ObjRef{};
  // Both templates are required. Without them the window stays empty, but its close button already
  // works.
  if (passTemplate.IsNull() || qualityTemplate.IsNull()) return;
  const ExcelManager& excel = rt_.Excel();
  // Sets a sprite on a named child of the cell; a child that is missing or has no sprite is
  // skipped.
  auto set = [&](host::ObjRef parent, std::string_view path, std::string_view sprite) {
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(parent, path))) s->spriteName = std::string(sprite);
  };
  std::vector<const ExcelRow*> rows;
  for (const ExcelRow* row : excel.GetExcel_battleList()) {
    // The ChapterName cell is a code: its part 1 is compared with the chapter and its part 2 with
    // the difficulty.
    const Value code(Text(row->Get("ChapterName")));
    if (GameDataManager::GetChapterNum(code, 1) == view_.GetCurChapter() &&
        GameDataManager::GetChapterNum(code, 2) == view_.GetCurDiff())
      rows.push_back(row);
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    // Stage numbers come from the row's position among the matches, so the table must list a
    // chapter's stages in order.
    const int64_t i = static_cast<int64_t>(k) + 1;
    host::ObjRef item = scene.Clone(passTemplate, view_.Grid_Pass);
    scene.SetName(item, "PassItem_" + host::NumberText(i));
    scene.SetActive(item, true);
    // A type that is not a number from 1 to 5 leaves the title, drop sprite and label as the
    // template has them.
    const auto type = host::ParseInt64(Text(rows[k]->Get("BestDropType")));
    if (type && *type >= 1 && *type <= 5) {
      const DropKind& kind = kKinds[static_cast<size_t>(*type - 1)];
      set(item, "SpriteTitle", kind.title);
      set(item, "Spritedrop_left", kind.drop);
      if (auto* l = scene.Get<host::Label>(scene.FindChild(item, "dropLabel"))) l->text = Bold(kind.label);
    }
    // The fifth stage is the boss and gets a red caption instead of its number.
    if (auto* l = scene.Get<host::Label>(scene.FindChild(item, "passLabel")))
      l->text = i == 5 ? Bold(TextColor("Boss关", "ff0000")) : Bold("第" + host::NumberText(i) + "关");
    // The third stage shows a second drop beside the first.
    if (i == 3) {
      scene.SetActive(scene.FindChild(item, "Spritedrop_right"), true);
      set(item, "Spritedrop_right", "Common_ExpBook");
    }
  }
  // The monster list is read from the first matching row alone, so that row has to carry it for
  // the whole chapter.
  if (!rows.empty())
    for (const std::string& id : FormatTab(Text(rows.front()->Get("MonsterDrop")), ';')) {
      host::ObjRef q = scene.Clone(qualityTemplate, view_.Grid_Quality);
      scene.SetName(q, "Quality_Bg_" + id);
      scene.SetActive(q, true);
      // The quality picks a sprite by number and is capped at 5: 7 gives "Common_Quality_5", and
      // an unreadable value gives "Common_Quality_0".
      const int64_t quality = std::min<int64_t>(5, host::ParseInt64(Text(excel.GetExcel_role(id, "Quality"))).value_or(0));
      if (auto* s = scene.Get<host::Sprite>(q)) s->spriteName = "Common_Quality_" + host::NumberText(quality);
      set(q, "Sp_Quality", Text(excel.GetExcel_role(id, "MonsterIcon")));
      scene.SetActive(scene.FindChild(q, "Sp_Shar"), Text(excel.GetExcel_role(id, "MonsterFlash")) == "1");
    }
  scene.Reposition(view_.Grid_Pass);
  scene.Reposition(view_.Grid_Quality);
}

void WndBestDropCtrl::OnClick(host::ObjRef widget) {
  if (HostRef().scene.GetName(widget).value_or("") == "Btn_Close") rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

}  // namespace game
