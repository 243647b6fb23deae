#include "host/scene/ScrollViews.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/scene/KoUIWrapContent.h"

namespace host {

namespace {
constexpr double kEps = 1e-6;

bool IsScrollView(const SceneGraph& scene, ObjRef o) {
  const PanelLayer* l = scene.Get<PanelLayer>(o);
  return scene.Get<ScrollView>(o) && l && l->clipping;
}

// What an object itself covers around its position, in its own units: its
// sprite or collider (centred) and its label's measured text.
std::optional<Box> OwnBox(const SceneGraph& scene, ObjRef o) {
  double w = 0, h = 0;
  bool sized = false;
  if (const Sprite* s = scene.Get<Sprite>(o); s && (s->width > 0 || s->height > 0)) {
    w = s->width, h = s->height, sized = true;
  }
  if (const Collider* c = scene.Get<Collider>(o); c && (c->sizeX > 0 || c->sizeY > 0)) {
    w = std::max(w, c->sizeX), h = std::max(h, c->sizeY), sized = true;
  }
  std::optional<Box> box;
  if (sized) box = Box{-std::abs(w) / 2, -std::abs(h) / 2, std::abs(w) / 2, std::abs(h) / 2};
  if (const Label* l = scene.Get<Label>(o); l && l->enabled) {
    const Box t = LabelBox(*l);
    if (t.y1 - t.y0 > 0) {
      if (!box) box = t;
      else box = Box{std::min(box->x0, t.x0), std::min(box->y0, t.y0), std::max(box->x1, t.x1), std::max(box->y1, t.y1)};
    }
  }
  return box;
}
}  // namespace

void ScrollViews::Bounds::Add(double ax0, double ay0, double ax1, double ay1) {
  if (empty) {
    x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
    empty = false;
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

namespace {
// A row more than half hidden counts as out of view (rows are a little
// shorter than their pitch, so the hidden length rarely divides evenly).
int RowsIn(double hidden, double row) {
  if (hidden <= kEps) return 0;
  return row > 0 ? static_cast<int>(std::floor(hidden / row + 0.5)) : 1;
}
}  // namespace

int ScrollViews::Extent::RowsBefore() const { return RowsIn(before, row); }
int ScrollViews::Extent::RowsAfter() const { return RowsIn(after, row); }

ObjRef ScrollViews::ViewOf(ObjRef obj) const {
  for (ObjRef o = obj; !o.IsNull(); o = scene_.Parent(o))
    if (IsScrollView(scene_, o)) return o;
  return {};
}

std::optional<ScrollViews::Bounds> ScrollViews::Visible(ObjRef view) const {
  const PanelLayer* l = scene_.Get<PanelLayer>(view);
  if (!l || !l->clipping) return std::nullopt;
  const double inf = std::numeric_limits<double>::infinity();
  const double cx = l->clipCenterX + l->clipOffsetX, cy = l->clipCenterY + l->clipOffsetY;
  Bounds b;
  b.empty = false;
  b.x0 = l->clipSizeX > 0 ? cx - l->clipSizeX / 2 : -inf;
  b.x1 = l->clipSizeX > 0 ? cx + l->clipSizeX / 2 : inf;
  b.y0 = l->clipSizeY > 0 ? cy - l->clipSizeY / 2 : -inf;
  b.y1 = l->clipSizeY > 0 ? cy + l->clipSizeY / 2 : inf;
  return b;
}

// What object o (at (ox, oy) with scale (sx, sy) in the view's units) adds to
// the content's bounds: its sprite or collider, its children, and for a
// recycling list every row of its range, shown or not.
void ScrollViews::AddBounds(ObjRef o, double ox, double oy, double sx, double sy, Bounds& b, double* row,
                            bool vertical, bool hiddenToo) const {
  if (!hiddenToo && !scene_.ActiveSelf(o).value_or(false)) return;
  const Vec3 lp = scene_.LocalPosition(o).value_or(Vec3{});
  const Vec3 ls = scene_.LocalScale(o).value_or(Vec3{1, 1, 1});
  const double x = ox + lp.x * sx, y = oy + lp.y * sy;
  sx *= ls.x;
  sy *= ls.y;
  if (const auto own = OwnBox(scene_, o)) {
    const double ax = x + own->x0 * sx, bx = x + own->x1 * sx, ay = y + own->y0 * sy, by = y + own->y1 * sy;
    b.Add(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
  }
  if (const WrapContent* wc = scene_.Get<WrapContent>(o); wc && wc->initialised && wc->itemHeight > 0) {
    // One row's own extent (hidden cells included: a row is as tall as its
    // cells whether filled or not), then the whole range of rows.
    Bounds one;
    double ignored = 0;
    for (ObjRef r : wc->rows) {
      if (!scene_.IsAlive(r)) continue;
      const Vec3 rp = scene_.LocalPosition(r).value_or(Vec3{});
      for (ObjRef cell : scene_.ChildrenView(r)) AddBounds(cell, rp.x, 0, 1, 1, one, &ignored, vertical, true);
      break;
    }
    if (one.empty) one.Add(0, -wc->itemHeight / 2, 0, wc->itemHeight / 2);
    const double firstRow = -static_cast<double>(wc->maxIndex), lastRow = -static_cast<double>(wc->minIndex);
    b.Add(x + one.x0 * sx, y + (-lastRow * wc->itemHeight + one.y0) * sy, x + one.x1 * sx,
          y + (-firstRow * wc->itemHeight + one.y1) * sy);
    if (*row <= 0) *row = std::abs(wc->itemHeight * sy);
    return;
  }
  if (const Grid* g = scene_.Get<Grid>(o); g && *row <= 0)
    *row = vertical ? std::abs(g->cellHeight * sy) : std::abs(g->cellWidth * sx);
  size_t shown = 0;
  Bounds mine;
  for (ObjRef c : scene_.ChildrenView(o)) {
    AddBounds(c, x, y, sx, sy, mine, row, vertical, hiddenToo);
    if (hiddenToo || scene_.ActiveSelf(c).value_or(false)) ++shown;
  }
  if (!mine.empty) {
    b.Add(mine.x0, mine.y0, mine.x1, mine.y1);
    // A table's rows differ in height: its row is the average one.
    if (scene_.Get<Table>(o) && *row <= 0 && shown > 0)
      *row = (vertical ? mine.y1 - mine.y0 : mine.x1 - mine.x0) / static_cast<double>(shown);
  }
}

ScrollViews::Bounds ScrollViews::ContentBounds(ObjRef view, double* row) const {
  Bounds b;
  double r = 0;
  const ScrollView* sv = scene_.Get<ScrollView>(view);
  const bool vertical = !sv || sv->axis == ScrollAxis::Vertical;
  for (ObjRef c : scene_.ChildrenView(view)) AddBounds(c, 0, 0, 1, 1, b, &r, vertical, false);
  if (row) *row = r;
  return b;
}

std::optional<ScrollViews::Extent> ScrollViews::Measure(ObjRef view) const {
  const ScrollView* sv = scene_.Get<ScrollView>(view);
  auto vis = Visible(view);
  if (!sv || !vis) return std::nullopt;
  Extent e;
  e.axis = sv->axis;
  Bounds c = ContentBounds(view, &e.row);
  const bool vertical = sv->axis == ScrollAxis::Vertical;
  const double v0 = vertical ? vis->y0 : vis->x0, v1 = vertical ? vis->y1 : vis->x1;
  if (!std::isfinite(v0) || !std::isfinite(v1)) return std::nullopt;
  e.view = v1 - v0;
  if (c.empty) return e;
  const double c0 = vertical ? c.y0 : c.x0, c1 = vertical ? c.y1 : c.x1;
  e.content = c1 - c0;
  // Vertical lists start at the top, horizontal ones at the left.
  e.before = std::max(0.0, vertical ? c1 - v1 : v0 - c0);
  e.after = std::max(0.0, vertical ? v0 - c0 : c1 - v1);
  return e;
}

double ScrollViews::ScrollBy(ObjRef view, double delta) {
  const ScrollView* sv = scene_.Get<ScrollView>(view);
  PanelLayer* layer = scene_.Get<PanelLayer>(view);
  auto vis = Visible(view);
  if (!sv || !sv->enabled || !layer || !vis || !(std::abs(delta) > kEps)) return 0;
  const bool vertical = sv->axis == ScrollAxis::Vertical;
  const double v0 = vertical ? vis->y0 : vis->x0, v1 = vertical ? vis->y1 : vis->x1;
  if (!std::isfinite(v0) || !std::isfinite(v1)) return 0;
  Bounds c = ContentBounds(view, nullptr);
  if (c.empty) return 0;
  const double c0 = vertical ? c.y0 : c.x0, c1 = vertical ? c.y1 : c.x1;
  const double len = v1 - v0;
  if (c1 - c0 <= len + kEps) return 0;  // it all fits: nothing to scroll
  // The view's centre may go from the content's one end to the other, and
  // always back to where it rests (a list laid out a little inside its view).
  const double rest = vertical ? layer->clipCenterY : layer->clipCenterX;
  const double lo = std::min(c0 + len / 2, rest), hi = std::max(c1 - len / 2, rest);
  const double centre = (v0 + v1) / 2;
  const double target = std::clamp(centre - delta, lo, hi);
  const double moved = centre - target;
  if (!(std::abs(moved) > kEps)) return 0;
  Vec3 pos = scene_.LocalPosition(view).value_or(Vec3{});
  const Vec3 ls = scene_.LocalScale(view).value_or(Vec3{1, 1, 1});
  if (vertical) {
    pos.y += moved * ls.y;
    layer->clipOffsetY -= moved;
  } else {
    pos.x += moved * ls.x;
    layer->clipOffsetX -= moved;
  }
  scene_.SetLocalPosition(view, pos);
  FollowWraps(view);
  return moved;
}

void ScrollViews::Reset(ObjRef view) {
  PanelLayer* layer = scene_.Get<PanelLayer>(view);
  if (!layer || !scene_.Get<ScrollView>(view)) return;
  Vec3 pos = scene_.LocalPosition(view).value_or(Vec3{});
  const Vec3 ls = scene_.LocalScale(view).value_or(Vec3{1, 1, 1});
  pos.x += layer->clipOffsetX * ls.x;
  pos.y += layer->clipOffsetY * ls.y;
  layer->clipOffsetX = layer->clipOffsetY = 0;
  scene_.SetLocalPosition(view, pos);
  FollowWraps(view);
}

void ScrollViews::FollowWraps(ObjRef view) {
  std::vector<ObjRef> grids, todo{view};
  while (!todo.empty()) {
    ObjRef o = todo.back();
    todo.pop_back();
    if (const WrapContent* w = scene_.Get<WrapContent>(o); w && w->initialised) {
      grids.push_back(o);
      continue;
    }
    for (ObjRef c : scene_.ChildrenView(o)) todo.push_back(c);
  }
  // Refilling rows runs the list's callbacks, which may change the tree.
  KoUIWrapContent wrap(scene_, methods_);
  for (ObjRef g : grids)
    if (scene_.IsAlive(g)) wrap.SetScrollOffset(g, KoUIWrapContent::ViewScroll(scene_, g));
}

namespace {
// obj's position and scale in view's units (view an ancestor of obj).
std::optional<std::pair<Vec3, Vec3>> PlaceIn(const SceneGraph& scene, ObjRef view, ObjRef obj) {
  std::vector<ObjRef> chain;
  ObjRef o = obj;
  for (; !o.IsNull() && o != view; o = scene.Parent(o)) chain.push_back(o);
  if (o != view) return std::nullopt;
  Vec3 p{}, s{1, 1, 1};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Vec3 lp = scene.LocalPosition(*it).value_or(Vec3{});
    const Vec3 ls = scene.LocalScale(*it).value_or(Vec3{1, 1, 1});
    p = Vec3{p.x + lp.x * s.x, p.y + lp.y * s.y, 0};
    s = Vec3{s.x * ls.x, s.y * ls.y, 1};
  }
  return std::pair{p, s};
}
}  // namespace

std::optional<double> ScrollViews::DeltaToRow(ObjRef view, int row) const {
  const ScrollView* sv = scene_.Get<ScrollView>(view);
  auto vis = Visible(view);
  double len = 0;
  if (!sv || !vis || row < 1) return std::nullopt;
  Bounds c = ContentBounds(view, &len);
  if (c.empty || !(len > 0)) return std::nullopt;
  if (sv->axis == ScrollAxis::Vertical) return vis->y1 - (c.y1 - (row - 1) * len);
  return vis->x0 - (c.x0 + (row - 1) * len);
}

std::optional<double> ScrollViews::DeltaToShow(ObjRef view, ObjRef obj) const {
  const ScrollView* sv = scene_.Get<ScrollView>(view);
  auto vis = Visible(view);
  auto place = PlaceIn(scene_, view, obj);
  if (!sv || !vis || !place) return std::nullopt;
  const Box own = OwnBox(scene_, obj).value_or(Box{});
  const auto [p, s] = *place;
  const bool vertical = sv->axis == ScrollAxis::Vertical;
  const double at = vertical ? p.y : p.x, scale = vertical ? s.y : s.x;
  const double ea = at + (vertical ? own.y0 : own.x0) * scale, eb = at + (vertical ? own.y1 : own.x1) * scale;
  const double lo = std::min(ea, eb), hi = std::max(ea, eb);
  const double v0 = vertical ? vis->y0 : vis->x0, v1 = vertical ? vis->y1 : vis->x1;
  if (lo >= v0 - kEps && hi <= v1 + kEps) return 0.0;
  // Taller than the view, or above it: its start at the view's start.
  if (vertical) return hi > v1 || hi - lo > v1 - v0 ? v1 - hi : v0 - lo;
  return lo < v0 || hi - lo > v1 - v0 ? v0 - lo : v1 - hi;
}

std::optional<Vec3> ScrollViews::PointerWorld() const { return screen_.ScreenToWorld(screen_.PointerPosition()); }

void ScrollViews::Frame() {
  if (!screen_.IsPointerHeld()) {
    drag_ = {};
    wasHeld_ = false;
    return;
  }
  auto w = PointerWorld();
  if (!w) return;
  if (!wasHeld_) {
    wasHeld_ = true;
    drag_ = ViewOf(input_.DragTarget(w->x, w->y));
  } else if (!drag_.IsNull() && scene_.ActiveInHierarchy(drag_)) {
    const ScrollView* sv = scene_.Get<ScrollView>(drag_);
    // The pointer's move in the view's own units.
    double scale = 1;
    for (ObjRef o = drag_; !o.IsNull(); o = scene_.Parent(o)) {
      const Vec3 s = scene_.LocalScale(o).value_or(Vec3{1, 1, 1});
      scale *= sv && sv->axis == ScrollAxis::Vertical ? s.y : s.x;
    }
    const double d = sv && sv->axis == ScrollAxis::Vertical ? w->y - lastY_ : w->x - lastX_;
    if (scale != 0 && std::abs(d) > kEps) ScrollBy(drag_, d / scale);
  }
  lastX_ = w->x;
  lastY_ = w->y;
}

}  // namespace host
