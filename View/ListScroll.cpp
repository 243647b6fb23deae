/*
 * Turns vertical pointer movement into a clamped list offset, one Frame call at a time, after
 * Reset has set the limits.
 */
#include "View/ListScroll.h"

#include <algorithm>

#include "host/Host.h"

namespace game {

// A list of 900 in a window of 600 can move 300; one that fits gets 0 and stays put. wasHeld_ is
// kept, so a press already under way does not start a new drag.
void ListScroll::Reset(host::ObjRef content, double top, double contentHeight, double visibleHeight) {
  content_ = content;
  top_ = top;
  maxOffset_ = std::max(0.0, contentHeight - visibleHeight);
  offset_ = 0;
  dragging_ = false;
}

void ListScroll::Frame(host::Host& h, bool front) {
  const bool held = h.screen.IsPointerHeld();
  const double y = h.screen.PointerPosition().y;
  if (held && !wasHeld_) {
    dragging_ = front;
    lastY_ = y;
  }
  wasHeld_ = held;
  if (!held || !front) dragging_ = false;
  if (!dragging_ || !h.scene.IsAlive(content_)) return;
  const double next = std::clamp(offset_ + (y - lastY_), 0.0, maxOffset_);
  // Updated even at a limit, so reversing the drag moves the list at once.
  lastY_ = y;
  if (next == offset_) return;
  offset_ = next;
  auto pos = h.scene.LocalPosition(content_).value_or(host::Vec3{});
  h.scene.SetLocalPosition(content_, {pos.x, top_ + offset_, pos.z});
}

}  // namespace game
