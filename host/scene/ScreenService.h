#pragma once
#include <optional>

#include "host/scene/SceneGraph.h"

namespace host {

// Screen size, pointer state and the mapping between screen pixels and the
// world seen by the UI camera ("UIRoot/Camera").
//
// The camera is orthographic and looks at its own world position: the
// screen centre maps to the camera's (x, y), one pixel is `unitsPerPixel`
// world units (1 by default, so UI coordinates are pixels), screen y grows
// upward from the bottom edge, and the result takes the camera's z.
class ScreenService {
 public:
  explicit ScreenService(SceneGraph& scene) : scene_(scene) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int w, int h) {
    if (w > 0 && h > 0) width_ = w, height_ = h;
  }
  double UnitsPerPixel() const { return unitsPerPixel_; }
  void SetUnitsPerPixel(double u) {
    if (u > 0) unitsPerPixel_ = u;
  }

  // Pointer: the driver reports moves and button changes; "this frame"
  // flags hold until BeginFrame (called by the frame loop before input).
  void BeginFrame() { downThisFrame_ = upThisFrame_ = false; }
  void PointerMove(double x, double y) { px_ = x, py_ = y; }
  void PointerDown(double x, double y) { PointerMove(x, y), held_ = true, downThisFrame_ = true; }
  void PointerUp(double x, double y) { PointerMove(x, y), held_ = false, upThisFrame_ = true; }
  bool IsPointerHeld() const { return held_; }
  bool PointerDownThisFrame() const { return downThisFrame_; }
  bool PointerUpThisFrame() const { return upThisFrame_; }
  Vec3 PointerPosition() const { return Vec3{px_, py_, 0}; }

  // Nothing when the camera object is missing.
  std::optional<Vec3> ScreenToWorld(Vec3 screen) const;
  std::optional<Vec3> WorldToScreen(Vec3 world) const;

 private:
  SceneGraph& scene_;
  int width_ = 1280, height_ = 720;
  double unitsPerPixel_ = 1;
  double px_ = 0, py_ = 0;
  bool held_ = false, downThisFrame_ = false, upThisFrame_ = false;
};

}  // namespace host
