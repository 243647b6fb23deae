/*
 * Holds the component logic that needs no scene: colour parsing, text measuring, change callbacks,
 * kind names and copying. Measuring runs from LabelBox through MeasureLabel to MeasureText, which
 * strips the markup, splits the text at newlines and has WrapLine add each piece to one shared
 * TextSize. Toggle and Slider store their new value before they call anyone. CopyData duplicates a
 * whole component set but leaves out whatever ties it to the original object.
 */
#include "host/scene/Components.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True for an empty string, so callers check the length themselves.
bool AllHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return HexDigit(c) >= 0; });
}

// The position in this list is the enum value, and it is cast both ways. The order must match
// ComponentKind exactly, from Label at 0 to WrapContent at 20; a new kind needs its entry in the
// same place in both.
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

// Takes digits only, with no leading '#'. "FF8000" gives red 1, green 128/255 (about 0.502), blue
// 0 and alpha 1; a fourth pair of digits sets alpha.
std::optional<Color> ParseHexColor(std::string_view hex) {
  if ((hex.size() != 6 && hex.size() != 8) || !AllHex(hex)) return std::nullopt;
  auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0; };
  Color c{byte(0), byte(2), byte(4), 1};
  if (hex.size() == 8) c.a = byte(6);
  return c;
}

// "[ff0000]Hi[-]" gives "Hi", while a bracket that starts no known tag, as in "[1]", stays in the
// text.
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
      // The length test must come first, since it keeps the read of s[i + 7] inside the text.
      if (i + 8 <= s.size() && s[i + 7] == ']' && AllHex(s.substr(i + 1, 6))) {
        i += 8;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

namespace {

// One code point from UTF-8 at s[i]; a byte that starts no valid sequence
// counts as one character of its own.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // Number of bytes that follow the lead byte. Values below 0xC2 give 0: they are ASCII, stray
  // continuation bytes, or leads that could only start an overlong form.
  const size_t extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b;
  }
  // Keeps the payload bits of the lead byte. For E4 B8 AD, extra is 2 and the mask 0x0F, leaving
  // 4; the two following bytes then bring it to 0x138 and 0x4E2D.
  char32_t cp = b & (0x7Fu >> (extra + 1));
  for (size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      // Moves on by one byte only, so the bytes after a broken lead are read again as characters
      // of their own.
      ++i;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

bool FullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||   // hangul jamo
         (c >= 0x2E80 && c <= 0xA4CF) ||   // CJK radicals, punctuation, kana, ideographs, yi
         (c >= 0xAC00 && c <= 0xD7A3) ||   // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||   // full-width signs
         (c >= 0x20000 && c <= 0x3FFFD);   // supplementary ideographs
}

// Wraps one line of text (no newline in it) and adds its lines to `size`.
void WrapLine(std::string_view line, double em, double wrap, TextSize& size) {
  if (wrap <= 0) {  // one line, as wide as its characters: no pieces to keep
    double w = 0;
    for (size_t i = 0; i < line.size();) {
      const char32_t c = NextCodePoint(line, i);
      // A carriage return takes no width, so text with "\r\n" measures the same as with "\n".
      if (c != '\r') w += FullWidth(c) ? em : em / 2;
    }
    size.width = std::max(size.width, w);
    ++size.lines;
    return;
  }
  struct Piece {
    double width;
    bool space, wide;
  };
  std::vector<Piece> chars;
  for (size_t i = 0; i < line.size();) {
    const char32_t c = NextCodePoint(line, i);
    if (c == '\r') continue;
    const bool wide = FullWidth(c);
    chars.push_back({wide ? em : em / 2, c == ' ' || c == 0x3000, wide});
  }
  // Absorbs rounding in the summed widths, so a line that exactly fills the wrap width does not
  // break.
  constexpr double kEps = 1e-9;
  double cur = 0;
  int lines = 1;
  auto widest = [&](double w) { size.width = std::max(size.width, w); };
  for (size_t i = 0; i < chars.size();) {
    const Piece& p = chars[i];
    if (p.space) {
      if (cur + p.width > wrap + kEps) {  // the break falls on a space: it goes
        widest(cur);
        cur = 0;
        ++lines;
      } else {
        cur += p.width;
      }
      ++i;
      continue;
    }
    // A word: a run of narrow characters, or one wide character.
    size_t end = i + 1;
    if (!p.wide)
      while (end < chars.size() && !chars[end].space && !chars[end].wide) ++end;
    double word = 0;
    for (size_t k = i; k < end; ++k) word += chars[k].width;
    if (cur + word <= wrap + kEps) {
      cur += word;
      i = end;
      continue;
    }
    // With em 10 and wrap 30, "abc defg" reaches 20 after the space; "defg" needs 20 more, so the
    // line ends and the word moves down, giving 2 lines. `i` stays put, and the next pass places
    // the word on the empty line.
    if (cur > 0 && word <= wrap + kEps) {  // whole onto the next line
      widest(cur);
      cur = 0;
      ++lines;
      continue;
    }
    // Longer than what is left: cut it where the line ends.
    for (; i < end; ++i) {
      // The test for cur > 0 lets a character wider than the wrap width stand alone on a line
      // instead of adding empty lines before it. With em 10 and wrap 12, "abcde" is cut into "ab",
      // "cd" and "e".
      if (cur > 0 && cur + chars[i].width > wrap + kEps) {
        widest(cur);
        cur = 0;
        ++lines;
      }
      cur += chars[i].width;
    }
  }
  widest(cur);
  size.lines += lines;
}

}  // namespace

TextSize MeasureText(std::string_view markup, double fontSize, double wrapWidth) {
  TextSize size;
  const std::string plain = PlainText(markup);
  // Written as a negated comparison so that a NaN font size also measures as nothing.
  if (plain.empty() || !(fontSize > 0)) return size;
  // A negative, infinite or NaN width means no wrapping.
  const double wrap = std::isfinite(wrapWidth) && wrapWidth > 0 ? wrapWidth : 0;
  std::string_view rest(plain);
  for (;;) {
    const size_t nl = rest.find('\n');
    WrapLine(rest.substr(0, nl), fontSize, wrap, size);
    // Tested after measuring, so a trailing newline still adds its empty last line: "a\n" has 2
    // lines.
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  if (wrap > 0) size.width = wrap;
  size.height = size.lines * fontSize;
  return size;
}

TextSize MeasureLabel(const Label& label) { return MeasureText(label.text, label.fontSize, label.width); }

Box LabelBox(const Label& label) {
  const TextSize t = MeasureLabel(label);
  // y grows upward, so a box hanging from its top-left corner reaches from -height to 0.
  if (label.pivot == LabelPivot::TopLeft) return Box{0, -t.height, t.width, 0};
  return Box{-t.width / 2, -t.height / 2, t.width / 2, t.height / 2};
}

void Toggle::Set(bool v) {
  if (value == v) return;
  // Stored before the callbacks run, so one that calls Set again with the same value returns at
  // once instead of recursing.
  value = v;
  auto fns = onChange;  // the owner may die inside a callback
  for (auto& f : fns)
    if (f) f(v);
}

void Slider::Set(double v) {
  // Clamping comes before the comparison: setting 1.5 on a slider already at 1 fires nothing.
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
  // The match is exact, including case.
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
  // These were copied with the rest and are now removed: handlers set by code, and panel and list
  // state whose handles refer to the original's objects.
  c.Reset<EventListener>();
  c.Reset<PanelRoot>();
  c.Reset<WrapContent>();
  if (auto* t = c.Get<Toggle>()) t->onChange.clear();
  if (auto* s = c.Get<Slider>()) s->onChange.clear();
  // A copied tween keeps its progress, direction and delay state, so it carries on from where the
  // source stood, but without the finish callbacks.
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
