/*
 * Lists the chapters in one pass in OnCreate and decides in SelectChapter where a pressed one
 * leads. Both depend on the view's m_ChapterInfo: without it no rows are built and a selection
 * does nothing. The chapter number travels in the row's name, written by OnCreate and parsed by
 * OnClick. A chapter that is cleared or within the saved progress goes to the idle screen;
 * otherwise the chapter-break window opens.
 */
#include "Controller/SelLevelCtrl.h"

#include <algorithm>

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/IdleRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GameIdlePanel.h"
#include "View/SelLevelPanel.h"
#include "View/WndBreakChapterPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kRowPrefix = "Btn_SelChapter_";
std::string Text(std::optional<std::string_view> v) { return v ? Trim(*v) : std::string(); }
}  // namespace

SelLevelCtrl::SelLevelCtrl(Runtime& rt) : ScreenController(rt, "SelLevel"), view_(rt.Get<SelLevelPanel>()) {}

void SelLevelCtrl::OnCreate(host::ObjRef obj) {
  auto& scene = HostRef().scene;
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  ListenClick(view_.Btn_Back);
  const ExcelManager& excel = rt_.Excel();
  const int64_t handed = view_.GetCurSelChapter();
  if (auto* l = scene.Get<host::Label>(view_.Lbl_MapName)) l->text = Bold(Text(excel.GetExcel_Chapter(handed, "ChapterName")));
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef row = pb ? pb->GetGameObject("Btn_SelChapter") : host::ObjRef{};
  // The title is already set here; without a template or chapter info the list stays empty and the
  // scroll view is not moved.
  if (row.IsNull() || !view_.m_ChapterInfo) return;
  auto label = [&](host::ObjRef parent, std::string_view path, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(parent, path))) l->text = text;
  };
  for (int64_t i = 1; i <= Max_ChapterNum; ++i) {
    host::ObjRef r = scene.Clone(row, view_.Grid_SelLevel);
    scene.SetName(r, std::string(kRowPrefix) + host::NumberText(i));
    // Activated explicitly, so that a row shows even when its template is inactive.
    scene.SetActive(r, true);
    label(r, "Lbl_CurLevel", host::NumberText(i));
    label(r, "Lbl_ChapterName", Bold(Text(excel.GetExcel_Chapter(i, "ChapterName"))));
    label(r, "Lbl_Reel", Bold(Text(excel.GetExcel_Chapter(i, "Reel"))));
    // Having an entry at all is what counts as opened, whatever the entry contains.
    const bool opened = ChapterEntryOf(*view_.m_ChapterInfo, i) != nullptr;
    // The click listener below is added to opened and closed rows alike, so the collider is what
    // sets them apart.
    if (auto* c = scene.Get<host::Collider>(r)) c->enabled = opened;
    scene.SetActive(scene.FindChild(r, "Grid_Diff"), opened);
    scene.SetActive(scene.FindChild(r, "Sp_OpenBattlePowerBg"), !opened);
    std::string background = opened ? "Common_Bar_1" : "Common_Bar_3";
    if (opened) {
      // A missing or unreadable count means one difficulty. With 2, the first two stars are shown
      // and the rest hidden; the sprite then tells whether each difficulty is open.
      const int64_t diffs = host::ParseInt64(Text(excel.GetExcel_Chapter(i, "DiffNum"))).value_or(1);
      for (int64_t k = 1; k <= Max_DiffNum; ++k) {
        host::ObjRef star = scene.FindChild(r, "Grid_Diff/Sp_Diff_0" + host::NumberText(k));
        scene.SetActive(star, k <= diffs);
        if (auto* s = scene.Get<host::Sprite>(star))
          s->spriteName = CurDiffIsOpen(*view_.m_ChapterInfo, i, k) ? "Common_Star_2" : "Common_Star_0";
      }
      scene.Reposition(scene.FindChild(r, "Grid_Diff"));
    } else {
      label(r, "Sp_OpenBattlePowerBg/Label", Bold(Text(excel.GetExcel_Chapter(i, "MinBattlePower"))));
    }
    // Applied last, so the handed chapter's bar overrides both the opened and the closed one.
    if (i == handed) background = "Common_Bar_2";
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(r, "Background"))) s->spriteName = background;
    ListenClick(r);
  }
  scene.Reposition(view_.Grid_SelLevel);
  // The handed chapter's row at the top (the last screenful stops at 43).
  const double shift = static_cast<double>(std::min(std::max<int64_t>(handed, 1), kLastTopChapter) - 1) * kRowSpacing;
  // Chapter 10 shifts the list by 9 rows, 900 units; 0 or less counts as chapter 1 and shifts
  // nothing; 48 is capped at 43 and shifts 4200.
  if (auto p = scene.LocalPosition(view_.ScrollView_SelLevel)) {
    p->y += shift;
    scene.SetLocalPosition(view_.ScrollView_SelLevel, *p);
  }
  // The clip area moves the opposite way by the same amount, so the visible window stays in place
  // while the rows move behind it.
  if (auto* layer = scene.Get<host::PanelLayer>(view_.ScrollView_SelLevel)) layer->clipOffsetY -= shift;
}

void SelLevelCtrl::SelectChapter(int64_t n) {
  if (!view_.m_ChapterInfo) return;
  const ChapterEntry* e = ChapterEntryOf(*view_.m_ChapterInfo, n);
  // A chapter without an entry is not cleared; the null test has to come first.
  const bool cleared = e && (*e)[ChapterEntry::Easy].text() == "1";
  const int64_t saved = SavedChapter(rt_.Get<GameSaveManager>().ReadMaxIdleSection());
  if (cleared || n <= saved) {
    rt_.Get<SceneUIManager>().ExitPanel();
    auto& idle = rt_.Get<GameIdlePanel>();
    // Chapter and difficulty are both set before the refresh; a newly chosen chapter starts at
    // difficulty 1.
    idle.SetSelChapter(n);
    idle.SetSelDiff(1);
    idle.RefreshLevelInfo();
    return;
  }
  rt_.Get<CtrlManager>().Open(CtrlName::WndBreakChapter);
  // The window is given the frontier chapter worked out from the chapter info, not the number that
  // was pressed.
  rt_.Get<WndBreakChapterPanel>().SetNextChapter(FrontierChapter(*view_.m_ChapterInfo));
}

void SelLevelCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    rt_.Get<SceneUIManager>().ExitPanel();
  } else if (name.compare(0, kRowPrefix.size(), kRowPrefix) == 0) {
    // A suffix that is not a number is ignored.
    if (auto n = host::ParseInt64(std::string_view(name).substr(kRowPrefix.size()))) SelectChapter(*n);
  }
}

}  // namespace game
