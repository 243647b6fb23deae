/*
 * Converts points between screen pixels and world units, finding the camera anew on each call so
 * that its current position counts.
 */
#include "host/scene/ScreenService.h"

namespace host {

std::optional<Vec3> ScreenService::ScreenToWorld(Vec3 s) const {
  auto cam = scene_.WorldPosition(scene_.Find("UIRoot/Camera"));
  if (!cam) return std::nullopt;
  // Dividing by 2.0 keeps the half pixel of an odd size: width 1281 gives 640.5.
  return Vec3{cam->x + (s.x - width_ / 2.0) * unitsPerPixel_, cam->y + (s.y - height_ / 2.0) * unitsPerPixel_,
              cam->z};
}

std::optional<Vec3> ScreenService::WorldToScreen(Vec3 w) const {
  auto cam = scene_.WorldPosition(scene_.Find("UIRoot/Camera"));
  if (!cam) return std::nullopt;
  // Undoes ScreenToWorld in x and y only; the world depth is dropped.
  return Vec3{(w.x - cam->x) / unitsPerPixel_ + width_ / 2.0, (w.y - cam->y) / unitsPerPixel_ + height_ / 2.0, 0};
}

}  // namespace host
