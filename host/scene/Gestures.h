#pragma once
#include <functional>
#include <optional>

#include "host/ObjRef.h"
#include "host/scene/SceneTypes.h"

namespace host {

class Host;

// Touch gestures as a finger makes them: the pointer (screen position, down
// and up) together with the press events of the widget under it, with frames
// in between so screens that watch the pointer every frame see each phase.
// The test driver and the console client both play gestures through here.
class Gestures {
 public:
  // Lets time pass: a frame at least (the driver steps its clock, the console
  // runs in real time).
  using Wait = std::function<void(double seconds)>;
  static constexpr double kFrame = 1.0 / 30;

  Gestures(Host& host, Wait wait) : host_(host), wait_(std::move(wait)) {}

  // Where the widget is on screen (pixels, y up from the bottom edge).
  std::optional<Vec3> ScreenPointOf(ObjRef obj) const;
  // Finger down on the widget, held for `seconds`, then up. False when the
  // widget takes no press.
  bool LongPress(ObjRef obj, double seconds);
  // Finger down on `from`, moved to where `to` is in `steps` frames, then up.
  bool Drag(ObjRef from, ObjRef to, int steps = 8);
  // A horizontal swipe of dx pixels (negative: to the left) across the
  // screen's middle, at yShare of its height from the bottom edge.
  void Swipe(double dx, double yShare = 0.3);
  // Finger down at one screen point, moved to another in `steps` frames,
  // then up; no widget's press events.
  void Stroke(Vec3 from, Vec3 to, int steps = 6);
  // Scrolls a scroll view by `delta` of its own units (as
  // ScrollViews::ScrollBy counts them) with strokes across its visible
  // area, each at most most of its length, as a person's thumb would.
  // Returns how far the content moved.
  double Scroll(ObjRef view, double delta);
  // Where the middle of a scroll view's visible area is on screen.
  std::optional<Vec3> ScreenPointOfView(ObjRef view) const;

 private:
  Host& host_;
  Wait wait_;
};

}  // namespace host
