#include "host/scene/Gestures.h"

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
  const double x0 = host_.screen.Width() / 2.0 - dx / 2;
  host_.screen.PointerDown(x0, y);
  wait_(kFrame);
  for (int i = 1; i <= 4; ++i) {
    host_.screen.PointerMove(x0 + dx * i / 4, y);
    wait_(kFrame);
  }
  host_.screen.PointerUp(x0 + dx, y);
  wait_(kFrame);
}

}  // namespace host
