#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Channels from 0 to 1.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// "rrggbb" or "rrggbbaa" (no leading '#'); nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view hex);

// An audio clip as the scene knows it: its name and the pack it came from
// (0 for clips loaded on their own), so unloading a pack can take its clips back.
struct AudioClip {
  std::string name;
  uint32_t pack = 0;
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace host
