#include "host/scene/Components.h"

#include <algorithm>

namespace host {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AllHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return HexDigit(c) >= 0; });
}

constexpr std::string_view kKindNames[] = {
    "Label",       "Sprite",     "Grid",          "Table",        "PanelLayer",    "ScrollView",
    "TextInput",   "Toggle",     "Slider",        "PushButton",   "Collider",      "ClickSound",
    "RenderOrder", "SkeletalAnimation", "AudioPlayer", "TweenPosition", "TweenScale", "TweenAlpha",
    "TweenRotation", "TweenColor", "WrapContent"};

template <class T>
void CopyPart(const std::unique_ptr<T>& src, std::unique_ptr<T>& dst) {
  if (src) dst = std::make_unique<T>(*src);
}

}  // namespace

std::optional<Color> ParseHexColor(std::string_view hex) {
  if ((hex.size() != 6 && hex.size() != 8) || !AllHex(hex)) return std::nullopt;
  auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0; };
  Color c{byte(0), byte(2), byte(4), 1};
  if (hex.size() == 8) c.a = byte(6);
  return c;
}

std::string PlainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '[') {
      if (s.compare(i, 3, "[b]") == 0 || s.compare(i, 3, "[-]") == 0) {
        i += 3;
        continue;
      }
      if (i + 8 <= s.size() && s[i + 7] == ']' && AllHex(s.substr(i + 1, 6))) {
        i += 8;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

void Toggle::Set(bool v) {
  if (value == v) return;
  value = v;
  auto fns = onChange;  // the owner may die inside a callback
  for (auto& f : fns)
    if (f) f(v);
}

void Slider::Set(double v) {
  v = std::clamp(v, 0.0, 1.0);
  if (value == v) return;
  value = v;
  auto fns = onChange;
  for (auto& f : fns)
    if (f) f(v);
}

bool SkeletalAnimation::Has(std::string_view name) const {
  return std::find(animations.begin(), animations.end(), name) != animations.end();
}

bool SkeletalAnimation::PlayAnimation(std::string_view name, bool loop) {
  if (!Has(name)) return false;
  plays.push_back(Play{std::string(name), loop, 0});
  return true;
}

std::optional<ComponentKind> ComponentKindFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kKindNames); ++i)
    if (kKindNames[i] == name) return static_cast<ComponentKind>(i);
  return std::nullopt;
}

std::string_view ComponentKindName(ComponentKind k) { return kKindNames[static_cast<size_t>(k)]; }

std::optional<TweenKind> TweenKindOf(ComponentKind k) {
  switch (k) {
    case ComponentKind::TweenPosition: return TweenKind::Position;
    case ComponentKind::TweenScale: return TweenKind::Scale;
    case ComponentKind::TweenAlpha: return TweenKind::Alpha;
    case ComponentKind::TweenRotation: return TweenKind::Rotation;
    case ComponentKind::TweenColor: return TweenKind::Color;
    default: return std::nullopt;
  }
}

void Components::Clear() {
  std::apply([](auto&... p) { (p.reset(), ...); }, parts);
  for (auto& t : tweens) t.reset();
}

Components Components::CopyData() const {
  Components c;
  std::apply([&](const auto&... src) { (CopyPart(src, std::get<std::remove_cvref_t<decltype(src)>>(c.parts)), ...); },
             parts);
  c.Reset<EventListener>();
  c.Reset<PanelRoot>();
  c.Reset<WrapContent>();
  if (auto* t = c.Get<Toggle>()) t->onChange.clear();
  if (auto* s = c.Get<Slider>()) s->onChange.clear();
  for (size_t i = 0; i < kTweenKinds; ++i) {
    CopyPart(tweens[i], c.tweens[i]);
    if (c.tweens[i]) {
      c.tweens[i]->onFinished.clear();
      c.tweens[i]->serial = 0;
    }
  }
  return c;
}

}  // namespace host
