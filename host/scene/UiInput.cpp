#include "host/scene/UiInput.h"

#include <climits>
#include <cmath>
#include <functional>

namespace host {

namespace {
// A little slack so that a tap on a zero-size collider's own centre lands.
constexpr double kSlack = 1e-6;
}  // namespace

std::pair<double, double> UiInput::WorldScale(ObjRef obj) const {
  double sx = 1, sy = 1;
  for (ObjRef o = obj; !o.IsNull(); o = scene_.Parent(o)) {
    Vec3 s = scene_.LocalScale(o).value_or(Vec3{1, 1, 1});
    sx *= s.x;
    sy *= s.y;
  }
  return {sx, sy};
}

bool UiInput::Covers(ObjRef obj, const Collider& c, double x, double y) const {
  std::optional<Vec3> p = scene_.WorldPosition(obj);
  if (!p) return false;
  auto [sx, sy] = WorldScale(obj);
  return std::abs(x - p->x) <= std::abs(c.sizeX * sx) / 2 + kSlack &&
         std::abs(y - p->y) <= std::abs(c.sizeY * sy) / 2 + kSlack;
}

bool UiInput::InsideClip(ObjRef layerObj, const PanelLayer& l, double x, double y) const {
  std::optional<Vec3> p = scene_.WorldPosition(layerObj);
  if (!p) return false;
  auto [sx, sy] = WorldScale(layerObj);
  const double cx = p->x + l.clipOffsetX * sx, cy = p->y + l.clipOffsetY * sy;
  return (l.clipSizeX <= 0 || std::abs(x - cx) <= std::abs(l.clipSizeX * sx) / 2 + kSlack) &&
         (l.clipSizeY <= 0 || std::abs(y - cy) <= std::abs(l.clipSizeY * sy) / 2 + kSlack);
}

ObjRef UiInput::HitTest(double x, double y) const {
  ObjRef best;
  int bestDepth = INT_MIN;
  // Depth first in child order: among equal depths the last one found is drawn last.
  // clipped: the point lies outside the region of a clipping layer at or
  // above the object, so nothing below that layer is seen there.
  std::function<void(ObjRef, int, bool)> walk = [&](ObjRef o, int depth, bool clipped) {
    if (!scene_.ActiveSelf(o).value_or(false)) return;
    if (const PanelLayer* l = scene_.Get<PanelLayer>(o)) {
      depth = l->depth;
      if (l->clipping && !clipped) clipped = !InsideClip(o, *l, x, y);
    }
    if (const Collider* c = scene_.Get<Collider>(o);
        !clipped && c && c->enabled && depth >= bestDepth && Covers(o, *c, x, y)) {
      best = o;
      bestDepth = depth;
    }
    for (ObjRef child : scene_.Children(o)) walk(child, depth, clipped);
  };
  for (ObjRef root : scene_.Roots())
    if (!scene_.IsDetached(root)) walk(root, 0, false);
  return best;
}

ObjRef UiInput::TopAt(ObjRef obj) const {
  if (!scene_.ActiveInHierarchy(obj)) return {};
  std::optional<Vec3> p = scene_.WorldPosition(obj);
  return p ? HitTest(p->x, p->y) : ObjRef{};
}

bool UiInput::Tap(ObjRef obj) {
  if (!IsClickable(obj)) return false;
  ObjRef top = TopAt(obj);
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
