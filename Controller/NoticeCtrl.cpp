/*
 * Fills the notice window with one row per login notice, ordered by stat, and closes it on OK.
 * OnCreate stores the panel first, then fetches the row template, then builds the rows, since each
 * step needs the one before. The notice list is shared through the view and is cleaned and sorted
 * in place.
 */
#include "Controller/NoticeCtrl.h"

#include <algorithm>
#include <cmath>

#include "Common/functions.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/NoticePanel.h"
#include "View/WindowData.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Turns a stat, number or numeric text, into a finite number. NaN and infinities become nullopt:
// NaN compares false with everything, which would break the ordering stable_sort relies on.
std::optional<double> StatOf(const Value& v) {
  if (v.isNumber()) {
    double d = v.num();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  auto d = host::ParseDouble(v.text());
  if (d && !std::isfinite(*d)) return std::nullopt;
  return d;
}

}  // namespace

NoticeCtrl::NoticeCtrl(Runtime& rt) : ScreenController(rt, "Notice"), view_(rt.Get<NoticePanel>()) {}

void NoticeCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  CreateNoticeChild();
  InitEventListener();
}

void NoticeCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_))
    view_.Lbl_NoticeTitle = pb->GetGameObject("Lbl_NoticeTitle");
  if (view_.Lbl_NoticeTitle.IsNull()) HostRef().log.Error("data/panels/Notice.json: no template \"Lbl_NoticeTitle\"");
}

void NoticeCtrl::InitEventListener() { ListenClick(view_.Btn_Ok); }

bool NoticeCtrl::SortStat(const Value& a, const Value& b) {
  auto x = StatOf(a), y = StatOf(b);
  if (x && y) return *x < *y;
  return x.has_value() && !y.has_value();
}

void NoticeCtrl::CreateNoticeChild() {
  auto& scene = HostRef().scene;
  if (view_.Table_Notice.IsNull() || view_.Lbl_NoticeTitle.IsNull()) return;
  if (auto& list = view_.m_LstNotice; list && !list->empty()) {
    // The comparator and the row loop dereference their entries, so nulls are taken out first.
    std::erase(*list, nullptr);
    std::stable_sort(list->begin(), list->end(),
                     [](const std::shared_ptr<Notice>& a, const std::shared_ptr<Notice>& b) { return SortStat((*a)[Notice::stat], (*b)[Notice::stat]); });
    size_t i = 0;
    for (const auto& n : *list) {
      host::ObjRef row = scene.Clone(view_.Lbl_NoticeTitle, view_.Table_Notice);
      if (row.IsNull()) continue;
      // Counts built rows, so a failed clone leaves no gap in the names.
      scene.SetName(row, "Lbl_NoticeTitle_" + host::NumberText(static_cast<int64_t>(++i)));
      if (auto* l = scene.Get<host::Label>(row)) l->text = Bold((*n)[Notice::title].text());
      if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Lbl_NoticeContent")))
        l->text = Bold((*n)[Notice::content].text());
    }
  }
  scene.Reposition(view_.Table_Notice);
}

void NoticeCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  if (scene.GetName(widget).value_or("") != "Btn_Ok") return;
  host::ObjRef panel = PanelRootOf(scene, widget);
  // Falls back to the stored panel when the button has no panel root.
  rt_.Get<SceneUIManager>().ExitWndPanel(panel.IsNull() ? obj_ : panel);
}

}  // namespace game
