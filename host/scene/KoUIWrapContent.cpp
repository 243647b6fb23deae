/*
 * Keeps a small set of row objects placed over a long range of indices as the list scrolls.
 * InitWrapContent stores the settings and the rows on the grid's WrapContent component; it and
 * SetScrollOffset then leave the work to Refresh, which clamps the offset, moves the rows and
 * calls the fill function for those whose index changed. InitWrapContent has to succeed before the
 * offset can be read or set.
 */
#include "host/scene/KoUIWrapContent.h"

#include <algorithm>
#include <cmath>

namespace host {

bool KoUIWrapContent::InitWrapContent(ObjRef grid, double itemHeight, int minIndex, int maxIndex,
                                      const std::string& module, const std::string& function) {
  if (!(itemHeight > 0)) return false;
  WrapContent* w = scene_.Add<WrapContent>(grid);
  if (!w) return false;
  w->itemHeight = itemHeight;
  w->minIndex = std::min(minIndex, maxIndex);
  w->maxIndex = std::max(minIndex, maxIndex);
  w->module = module;
  w->function = function;
  w->scrollOffset = ViewScroll(scene_, grid);
  // The rows are fixed here: children added to the grid later take no part until the list is
  // started again.
  w->rows = scene_.Children(grid);
  w->shownReal.assign(w->rows.size(), WrapContent::kNone);
  w->initialised = true;
  return Refresh(grid);
}

bool KoUIWrapContent::SetScrollOffset(ObjRef grid, double offset) {
  WrapContent* w = scene_.Get<WrapContent>(grid);
  if (!w || !w->initialised) return false;
  w->scrollOffset = offset;
  return Refresh(grid);
}

bool KoUIWrapContent::ScrollBy(ObjRef grid, double delta) {
  // Starts from the clamped offset, so scrolling past the end builds up no surplus to be scrolled
  // back first.
  auto cur = ScrollOffset(grid);
  return cur && SetScrollOffset(grid, *cur + delta);
}

double KoUIWrapContent::ViewScroll(const SceneGraph& scene, ObjRef grid) {
  for (ObjRef o = scene.Parent(grid); !o.IsNull(); o = scene.Parent(o)) {
    const PanelLayer* l = scene.Get<PanelLayer>(o);
    if (l && scene.Get<ScrollView>(o)) return -l->clipOffsetY;
  }
  return 0;
}

std::optional<double> KoUIWrapContent::ScrollOffset(ObjRef grid) const {
  const WrapContent* w = scene_.Get<WrapContent>(grid);
  if (!w || !w->initialised) return std::nullopt;
  return w->scrollOffset;
}

bool KoUIWrapContent::Refresh(ObjRef grid) {
  WrapContent* w = scene_.Get<WrapContent>(grid);
  if (!w) return false;
  const int n = static_cast<int>(w->rows.size());
  if (n == 0) return true;
  const int lo = -w->maxIndex;                         // first row number
  // With 8 rows and indices -99 to 0, lo is 0 and hi is 92, so the last window shows rows 92 to
  // 99. A range shorter than the rows gives hi = lo.
  const int hi = std::max(lo, -w->minIndex - (n - 1));  // last row number allowed at the top
  w->scrollOffset = std::clamp(w->scrollOffset, lo * w->itemHeight, hi * w->itemHeight);
  // The small addition keeps a quotient like 2.9999999999 from being floored to 2.
  int top = static_cast<int>(std::floor(w->scrollOffset / w->itemHeight + 1e-9));
  top = std::clamp(top, lo, hi);
  w->firstRow = top;

  // Work out every change first; the callbacks may rebuild or destroy the list.
  struct Fill {
    ObjRef row;
    int slot;
    int64_t real;
  };
  std::vector<Fill> fills;
  for (int m = top; m < top + n; ++m) {
    int slot = ((m % n) + n) % n;
    int64_t real = -static_cast<int64_t>(m);
    ObjRef row = w->rows[slot];
    if (auto p = scene_.LocalPosition(row)) scene_.SetLocalPosition(row, Vec3{p->x, -m * w->itemHeight, p->z});
    if (w->shownReal[slot] == real) continue;
    w->shownReal[slot] = real;
    if (real >= w->minIndex && real <= w->maxIndex) fills.push_back(Fill{row, slot, real});
  }
  const std::string name = w->module + "." + w->function;
  for (const Fill& f : fills) {
    // An earlier callback may have destroyed the grid or scrolled it, so the component is fetched
    // again and a fill that no longer matches its slot is dropped.
    const WrapContent* now = scene_.Get<WrapContent>(grid);
    if (!now) break;
    if (static_cast<size_t>(f.slot) >= now->rows.size() || now->rows[f.slot] != f.row ||
        now->shownReal[f.slot] != f.real)
      continue;  // a callback restarted the list meanwhile
    methods_.Call(name, HostArgs{f.row, static_cast<int64_t>(f.slot), f.real});
  }
  return true;
}

}  // namespace host
