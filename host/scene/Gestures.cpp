/*
 * Plays touch gestures by sending pointer events to the screen and press events to widgets, with
 * waits in between so that time passes. Positions are worked out in world space and turned into
 * pixels before the finger goes down. LongPress and Drag pair the pointer with a press on a
 * widget, while Swipe and Scroll go through Stroke, which moves the pointer alone. Scroll repeats
 * strokes and reads the view's clip offset after each one to learn how far it really went.
 */
#include "host/scene/Gestures.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"

namespace host {

std::optional<Vec3> Gestures::ScreenPointOf(ObjRef obj) const {
  auto world = host_.scene.WorldPosition(obj);
  if (!world) return std::nullopt;
  return host_.screen.WorldToScreen(*world);
}

bool Gestures::LongPress(ObjRef obj, double seconds) {
  auto at = ScreenPointOf(obj);
  if (!at || !host_.input.IsClickable(obj)) return false;
  host_.screen.PointerDown(at->x, at->y);
  wait_(kFrame);
  // A refused press still lifts the finger, so the pointer is not left down for the next gesture.
  if (!host_.Press(obj, true)) {
    host_.screen.PointerUp(at->x, at->y);
    wait_(kFrame);
    return false;
  }
  wait_(seconds);
  host_.Press(obj, false);
  host_.screen.PointerUp(at->x, at->y);
  wait_(kFrame);
  return true;
}

bool Gestures::Drag(ObjRef from, ObjRef to, int steps) {
  auto a = ScreenPointOf(from);
  auto b = ScreenPointOf(to);
  if (!a || !b || !host_.input.IsClickable(from)) return false;
  if (steps < 1) steps = 1;
  host_.screen.PointerDown(a->x, a->y);
  wait_(kFrame);
  // A refused press does not stop the drag: the pointer still makes the whole trip, but no release
  // is sent and the result is false.
  const bool pressed = host_.Press(from, true);
  wait_(kFrame);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    host_.screen.PointerMove(a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t);
    wait_(kFrame);
  }
  if (pressed) host_.Press(from, false);
  host_.screen.PointerUp(b->x, b->y);
  wait_(kFrame);
  return pressed;
}

void Gestures::Swipe(double dx, double yShare) {
  const double y = host_.screen.Height() * yShare;
  // Centred on the screen: at width 1000, dx = -200 starts at x = 600 and ends at 400.
  const double x0 = host_.screen.Width() / 2.0 - dx / 2;
  Stroke(Vec3{x0, y, 0}, Vec3{x0 + dx, y, 0}, 4);
}

void Gestures::Stroke(Vec3 from, Vec3 to, int steps) {
  if (steps < 1) steps = 1;
  host_.screen.PointerDown(from.x, from.y);
  wait_(kFrame);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    host_.screen.PointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    wait_(kFrame);
  }
  host_.screen.PointerUp(to.x, to.y);
  wait_(kFrame);
}

std::optional<Vec3> Gestures::ScreenPointOfView(ObjRef view) const {
  auto& scene = host_.scene;
  const PanelLayer* l = scene.Get<PanelLayer>(view);
  auto world = scene.WorldPosition(view);
  if (!l || !world) return std::nullopt;
  double sx = 1, sy = 1;
  // The clip centre is in the view's own units, so the view's scale counts as well as its
  // ancestors'.
  for (ObjRef o = view; !o.IsNull(); o = scene.Parent(o)) {
    const Vec3 s = scene.LocalScale(o).value_or(Vec3{1, 1, 1});
    sx *= s.x;
    sy *= s.y;
  }
  return host_.screen.WorldToScreen(
      Vec3{world->x + (l->clipCenterX + l->clipOffsetX) * sx, world->y + (l->clipCenterY + l->clipOffsetY) * sy, world->z});
}

double Gestures::Scroll(ObjRef view, double delta) {
  auto& scene = host_.scene;
  const ScrollView* sv = scene.Get<ScrollView>(view);
  auto extent = host_.scrolls.Measure(view);
  if (!sv || !extent || !(extent->view > 0)) return 0;
  const bool vertical = sv->axis == ScrollAxis::Vertical;
  // Local units to screen pixels along the axis.
  double scale = 1;
  for (ObjRef o = view; !o.IsNull(); o = scene.Parent(o)) {
    const Vec3 s = scene.LocalScale(o).value_or(Vec3{1, 1, 1});
    scale *= vertical ? s.y : s.x;
  }
  scale /= host_.screen.UnitsPerPixel();
  const double longest = extent->view * 0.8;
  double moved = 0;
  for (int strokes = 0; std::abs(delta - moved) > 0.5 && strokes < 1000; ++strokes) {
    auto mid = ScreenPointOfView(view);
    const PanelLayer* l = scene.Get<PanelLayer>(view);
    if (!mid || !l) break;
    const double before = vertical ? l->clipOffsetY : l->clipOffsetX;
    // One stroke covers at most 80% of the visible length: for a length of 500 and delta 1000, the
    // strokes ask for 400, 400 and 200 if the view follows fully.
    const double step = std::clamp(delta - moved, -longest, longest) * scale;
    Vec3 from = *mid, to = *mid;
    (vertical ? from.y : from.x) -= step / 2;
    (vertical ? to.y : to.x) += step / 2;
    Stroke(from, to);
    const PanelLayer* after = scene.Get<PanelLayer>(view);
    if (!after) break;
    // The clip offset runs against the content, hence the minus. The travel measured is added, not
    // the travel asked for, so a view that falls short gets further strokes.
    const double now = -((vertical ? after->clipOffsetY : after->clipOffsetX) - before);
    if (!(std::abs(now) > 1e-6)) break;  // at its end, or it does not scroll
    moved += now;
  }
  return moved;
}

}  // namespace host
