#include "host/scene/UiInput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace host {

namespace {
// A little slack so that a tap on a zero-size collider's own centre lands.
constexpr double kSlack = 1e-6;
}  // namespace

struct UiInput::Place {
  // World = [a b; c d] * local + (tx, ty); the scale alone as a collider's size sees it.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sx = 1, sy = 1;
  int depth = 0;
  HitMap::Rect clip{-kInf, -kInf, kInf, kInf};
  static constexpr double kInf = std::numeric_limits<double>::infinity();
};

// Depth first in child order, so among equal depths the last one visited is
// drawn last. Each node's place is its parent's with its own transform
// applied, so no object's chain of parents is walked again. `enter` may
// prune a subtree by the visible area it would be seen through.
template <class Visit, class Enter>
void UiInput::Walk(ObjRef o, const SceneGraph::NodeState& n, const Place& parent, Visit& visit, Enter& enter) const {
  if (!n.active) return;
  const Vec3& lp = n.pos;
  const Vec3& ls = n.scale;
  const double rz = n.rot.z;
  Place p = parent;
  p.tx = parent.a * lp.x + parent.b * lp.y + parent.tx;
  p.ty = parent.c * lp.x + parent.d * lp.y + parent.ty;
  double cs = 1, sn = 0;
  if (rz != 0) {
    const double r = rz * std::numbers::pi / 180.0;
    cs = std::cos(r);
    sn = std::sin(r);
  }
  // M * R(rz) * S(scale)
  const double m00 = cs * ls.x, m01 = -sn * ls.y, m10 = sn * ls.x, m11 = cs * ls.y;
  p.a = parent.a * m00 + parent.b * m10;
  p.b = parent.a * m01 + parent.b * m11;
  p.c = parent.c * m00 + parent.d * m10;
  p.d = parent.c * m01 + parent.d * m11;
  p.sx = parent.sx * ls.x;
  p.sy = parent.sy * ls.y;
  bool surface = false;
  if (const PanelLayer* l = n.comps.Get<PanelLayer>()) {
    p.depth = l->depth;
    if (l->clipping) {
      const double cx = p.tx + (l->clipCenterX + l->clipOffsetX) * p.sx;
      const double cy = p.ty + (l->clipCenterY + l->clipOffsetY) * p.sy;
      if (l->clipSizeX > 0) {
        const double hx = std::abs(l->clipSizeX * p.sx) / 2 + kSlack;
        p.clip.x0 = std::max(p.clip.x0, cx - hx);
        p.clip.x1 = std::min(p.clip.x1, cx + hx);
      }
      if (l->clipSizeY > 0) {
        const double hy = std::abs(l->clipSizeY * p.sy) / 2 + kSlack;
        p.clip.y0 = std::max(p.clip.y0, cy - hy);
        p.clip.y1 = std::min(p.clip.y1, cy + hy);
      }
      surface = l->clipSizeX > 0 && l->clipSizeY > 0 && n.comps.Get<ScrollView>();
    }
  }
  if (!enter(p.clip)) return;
  if (surface) visit(o, p.depth, p.clip, p.clip, p.tx, p.ty, true);
  if (const Collider* c = n.comps.Get<Collider>(); c && c->enabled) {
    const double hx = std::abs(c->sizeX * p.sx) / 2 + kSlack, hy = std::abs(c->sizeY * p.sy) / 2 + kSlack;
    visit(o, p.depth, HitMap::Rect{p.tx - hx, p.ty - hy, p.tx + hx, p.ty + hy}, p.clip, p.tx, p.ty, false);
  }
  // The walk visits every node of the scene: each child's state comes with
  // its handle, without a lookup of its own.
  const SceneGraph::ChildView kids = scene_.ChildrenOf(n);
  for (auto it = kids.begin(); it != kids.end(); ++it) Walk(*it, it.State(), p, visit, enter);
}

template <class Visit, class Enter>
void UiInput::WalkAll(Visit& visit, Enter& enter) const {
  const Place top;
  const SceneGraph::ChildView roots = scene_.RootsView();
  for (auto it = roots.begin(); it != roots.end(); ++it) Walk(*it, it.State(), top, visit, enter);
}

ObjRef UiInput::PointTest(double x, double y, bool surfaces) const {
  ObjRef best;
  int bestDepth = INT_MIN;
  auto visit = [&](ObjRef o, int depth, const HitMap::Rect& box, const HitMap::Rect& clip, double, double,
                   bool surface) {
    if ((surfaces || !surface) && depth >= bestDepth && box.Contains(x, y) && clip.Contains(x, y)) {
      best = o;
      bestDepth = depth;
    }
  };
  // Nothing below a clipping layer is seen outside its area.
  auto enter = [&](const HitMap::Rect& clip) { return clip.Contains(x, y); };
  WalkAll(visit, enter);
  return best;
}

ObjRef UiInput::HitTest(double x, double y) const { return PointTest(x, y, false); }

ObjRef UiInput::DragTarget(double x, double y) const { return PointTest(x, y, true); }

ObjRef UiInput::TopAt(ObjRef obj) const {
  if (!scene_.ActiveInHierarchy(obj)) return {};
  std::optional<Vec3> p = scene_.WorldPosition(obj);
  return p ? HitTest(p->x, p->y) : ObjRef{};
}

HitMap UiInput::Map() const {
  HitMap m;
  m.scene_ = &scene_;
  uint32_t order = 0;
  auto visit = [&](ObjRef o, int depth, const HitMap::Rect& box, const HitMap::Rect& clip, double cx, double cy,
                   bool surface) {
    if (!surface) m.areas_.push_back(HitMap::Area{o, depth, order++, box, clip, cx, cy});
  };
  auto enter = [](const HitMap::Rect&) { return true; };
  WalkAll(visit, enter);
  std::sort(m.areas_.begin(), m.areas_.end(), [](const HitMap::Area& a, const HitMap::Area& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
  });
  m.byObj_.reserve(m.areas_.size());
  for (size_t i = 0; i < m.areas_.size(); ++i) m.byObj_.emplace(m.areas_[i].obj, i);
  return m;
}

ObjRef HitMap::At(double x, double y) const {
  for (const Area& a : areas_)
    if (a.box.Contains(x, y) && a.clip.Contains(x, y)) return a.obj;
  return {};
}

HitMap::Reach HitMap::ReachOf(ObjRef obj) const {
  if (!scene_ || !scene_->ActiveInHierarchy(obj)) return {};
  if (auto it = byObj_.find(obj); it != byObj_.end()) {
    const Area& a = areas_[it->second];
    return Reach{At(a.cx, a.cy), !a.clip.Contains(a.cx, a.cy)};
  }
  std::optional<Vec3> p = scene_->WorldPosition(obj);
  return p ? Reach{At(p->x, p->y), false} : Reach{};
}

bool UiInput::Tap(ObjRef obj, ObjRef* reached) {
  if (reached) *reached = {};
  if (!IsClickable(obj)) return false;
  ObjRef top = TopAt(obj);
  if (reached) *reached = top;
  if (top != obj) {
    // The finger lands on whatever covers the widget; a mask has no handler.
    if (!top.IsNull()) Click(top);
    return false;
  }
  return Click(obj);
}

bool UiInput::IsClickable(ObjRef obj) const {
  if (!scene_.ActiveInHierarchy(obj)) return false;
  const Collider* c = scene_.Get<Collider>(obj);
  if (!c || !c->enabled) return false;
  const PushButton* b = scene_.Get<PushButton>(obj);
  return !b || b->enabled;
}

bool UiInput::Click(ObjRef obj) {
  if (!IsClickable(obj)) return false;
  if (ClickSound* s = scene_.Get<ClickSound>(obj); s && s->clip && !s->clip->name.empty()) {
    ++s->playCount;
    played_.push_back(s->clip->name);
  }
  if (Toggle* t = scene_.Get<Toggle>(obj)) {
    if (t->group == 0) {
      t->Set(!t->value);
    } else if (!t->value) {
      int group = t->group;
      for (ObjRef sib : scene_.Children(scene_.Parent(obj))) {
        Toggle* o = scene_.Get<Toggle>(sib);
        if (sib != obj && o && o->group == group) o->Set(false);
      }
      if (Toggle* again = scene_.Get<Toggle>(obj)) again->Set(true);
    }
  }
  // Copies first: the handler may destroy the object and with it the listener.
  std::function<void(ObjRef)> own;
  if (const EventListener* l = scene_.Get<EventListener>(obj)) own = l->onClick;
  std::function<void(ObjRef)> guide;
  if (scene_.GuideCaptured() == obj) guide = scene_.GuideHandler();
  bool handled = false;
  if (own) {
    own(obj);
    handled = true;
  }
  if (guide) {
    guide(obj);
    handled = true;
  }
  return handled;
}

bool UiInput::Press(ObjRef obj, bool pressed) {
  // A release reaches a live object even when it stopped taking input while
  // held, so press handlers (long-press timers) always see their end.
  if (pressed ? !IsClickable(obj) || TopAt(obj) != obj : !scene_.IsAlive(obj)) return false;
  std::function<void(ObjRef, bool)> fn;
  if (const EventListener* l = scene_.Get<EventListener>(obj)) fn = l->onPress;
  if (!fn) return false;
  fn(obj, pressed);
  return true;
}

}  // namespace host
