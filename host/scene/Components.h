#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/SceneTypes.h"

namespace host {

// Widget and engine components of a scene object. They are plain data that
// logic and tests read back; behaviour that needs the scene (tweens moving
// their object, grids placing children, clicks) lives in SceneGraph and UiInput.
// Callbacks set by code are never copied when an object is cloned.

// Text with markup: "[b]" bold, "[rrggbb]" colour, "[-]" closes either.
// A label has a measured size (MeasureLabel): `fontSize` is its em and its
// line height in pixels; a `width` above 0 wraps its lines there. Its
// position is the middle of its box, or with `pivot` TopLeft the box's
// top-left corner, so a text that wraps grows downward.
enum class LabelPivot { Center, TopLeft };
struct Label {
  static constexpr double kDefaultFontSize = 24;
  std::string text;
  Color color;
  bool enabled = true;
  double width = 0;  // 0: no wrapping, one line per newline
  double fontSize = kDefaultFontSize;
  LabelPivot pivot = LabelPivot::Center;
};
// The text a player reads: the markup tags above removed, everything else kept.
std::string PlainText(std::string_view markup);

// A label's measured size, markup removed first. Full-width characters
// (CJK ideographs, kana, hangul, full-width forms and punctuation) are one
// em wide, every other character half an em. Each newline starts a line;
// with a wrap width, a line breaks before the character or word that would
// pass it (a word of narrow characters moves to the next line whole, and
// is cut only when it is longer than a line; a space where a line breaks
// is dropped). Height is lines times the font size; width is the wrap
// width, or without one the widest line. Empty text measures 0 x 0.
struct TextSize {
  double width = 0, height = 0;
  int lines = 0;
};
TextSize MeasureText(std::string_view markup, double fontSize, double wrapWidth);
TextSize MeasureLabel(const Label& label);
// The label's box around its position (left, bottom, right, top), in its
// object's local units.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box LabelBox(const Label& label);

struct Sprite {
  std::string spriteName;
  double width = 0, height = 0;
  double fillAmount = 1;
  Color color;
  bool enabled = true;
  int pixelPerfectCalls = 0;  // "size to the image's own pixels" has no image here: recorded only
  void MakePixelPerfect() { ++pixelPerfectCalls; }
};

enum class GridArrangement { Horizontal, Vertical };
struct Grid {
  double cellWidth = 100, cellHeight = 100;
  GridArrangement arrangement = GridArrangement::Horizontal;
  int maxPerLine = 0;        // 0: one line without limit
  bool hideInactive = true;  // inactive children take no cell
  int repositionCount = 0;
};

struct Table {
  int columns = 0;  // 0 or 1: one column
  double paddingX = 0, paddingY = 0;
  bool hideInactive = true;
  int repositionCount = 0;
};

struct PanelLayer {
  int depth = 0;
  double clipOffsetX = 0, clipOffsetY = 0;
  // The visible area of a clipping layer, centred on its position plus the
  // clip centre plus the clip offset; 0 in either direction leaves that
  // direction unclipped.
  double clipSizeX = 0, clipSizeY = 0;
  bool clipping = false;
  double alpha = 1;
  // Where the visible area's centre sits (from the layer's position) at
  // rest; a scroll view moves the offset.
  double clipCenterX = 0, clipCenterY = 0;
};

enum class ScrollAxis { Vertical, Horizontal };

// A list that scrolls: the object carries a clipping PanelLayer, and a drag
// inside its visible area moves the object (with its content) along the
// axis while its clip offset moves back by the same amount, so the visible
// area stays where it is on screen (host::ScrollViews does the moving).
// Disabled, it stays put.
struct ScrollView {
  bool enabled = true;
  ScrollAxis axis = ScrollAxis::Vertical;
  int resetCount = 0;
  void ResetPosition() { ++resetCount; }
};

struct TextInput {
  std::string value;
  bool password = false;  // a password field: drawn masked, never shown in the clear
};

struct Toggle {
  bool value = false;
  int group = 0;  // non-zero: a radio group among siblings
  std::vector<std::function<void(bool)>> onChange;
  // Fires the change callbacks when the state changes. A callback may destroy
  // the owner, so nothing of this object is touched after the first call.
  void Set(bool v);
};

struct Slider {
  double value = 0;  // 0..1
  std::vector<std::function<void(double)>> onChange;
  void Set(double v);  // clamps; fires callbacks on change (same care as Toggle)
};

struct PushButton {
  bool enabled = true;
};

// Decides whether the object receives clicks; size is read for layout hints.
struct Collider {
  bool enabled = true;
  double sizeX = 0, sizeY = 0;
};

struct ClickSound {
  std::optional<AudioClip> clip;
  int playCount = 0;
};

struct RenderOrder {
  int queue = 0;
};

struct SkeletalAnimation {
  struct Play {
    std::string name;
    bool loop = false;
    int track = 0;
  };
  std::string model;
  std::vector<std::string> animations;  // what the model has (from the asset manifest)
  std::vector<Play> plays;              // every play, in order
  bool Has(std::string_view name) const;
  // Plays on track 0; an animation the model lacks plays nothing and returns false.
  bool PlayAnimation(std::string_view name, bool loop);
  const Play* Current() const { return plays.empty() ? nullptr : &plays.back(); }
};

struct AudioPlayer {
  enum class State { Stopped, Playing, Paused };
  std::optional<AudioClip> clip;
  bool loop = false;
  State state = State::Stopped;
  int playCount = 0;
  void SetClip(std::optional<AudioClip> c) {  // a new clip stops the old one
    clip = std::move(c);
    state = State::Stopped;
  }
  void Play() {
    if (!clip) return;
    state = State::Playing;
    ++playCount;
  }
  void Stop() { state = State::Stopped; }
  void Pause() {
    if (state == State::Playing) state = State::Paused;
  }
  bool IsPlaying() const { return state == State::Playing; }
};

enum class TweenKind { Position, Scale, Alpha, Rotation, Color };
inline constexpr size_t kTweenKinds = 5;
enum class TweenStyle { Once, Loop, PingPong };

// A tween moves one property of its object from `from` to `to` over
// `duration` seconds once its start delay has passed. Position, scale and
// rotation (Euler degrees) use from/to; alpha uses fromAlpha/toAlpha (applied
// to the object's Sprite, Label and PanelLayer); colour uses fromColor/toColor
// (Sprite and Label). Play, reset and sampling go through SceneGraph.
struct Tween {
  TweenKind kind = TweenKind::Position;
  Vec3 from, to;
  double fromAlpha = 1, toAlpha = 1;
  Color fromColor, toColor;
  double duration = 1;
  double delay = 0;
  TweenStyle style = TweenStyle::Once;
  bool enabled = true;  // running
  double factor = 0;    // 0 at from, 1 at to
  int direction = 1;    // +1 forward, -1 reverse
  std::vector<std::function<void(ObjRef)>> onFinished;  // once-style only

  // Internal stepping state.
  bool delayStarted = false;
  double delayLeft = 0;
  uint64_t serial = 0;
};

// Click and press handlers set on one widget (they follow the widget when it
// is moved to another parent).
struct EventListener {
  std::function<void(ObjRef)> onClick;
  std::function<void(ObjRef, bool)> onPress;
};

// Marks a panel root: its screen and the row templates that ship with it.
struct PanelRoot {
  std::string screen;
  std::vector<std::pair<std::string, ObjRef>> templates;
};

// State of the recycling list on a grid object (see KoUIWrapContent).
struct WrapContent {
  double itemHeight = 0;
  int minIndex = 0, maxIndex = 0;
  std::string module, function;
  double scrollOffset = 0;
  int firstRow = 0;                 // row number shown by the top slot
  std::vector<ObjRef> rows;         // slot -> row object
  std::vector<int64_t> shownReal;   // slot -> real index last filled (or kNone)
  bool initialised = false;
  static constexpr int64_t kNone = INT64_MIN;
};

// Kinds the logic may attach at run time or a template may name.
enum class ComponentKind {
  Label, Sprite, Grid, Table, PanelLayer, ScrollView, TextInput, Toggle, Slider, PushButton,
  Collider, ClickSound, RenderOrder, SkeletalAnimation, AudioPlayer,
  TweenPosition, TweenScale, TweenAlpha, TweenRotation, TweenColor, WrapContent
};
std::optional<ComponentKind> ComponentKindFromName(std::string_view name);
std::string_view ComponentKindName(ComponentKind k);
std::optional<TweenKind> TweenKindOf(ComponentKind k);

// All components of one object: at most one of each kind, one tween per tween kind.
struct Components {
  std::tuple<std::unique_ptr<Label>, std::unique_ptr<Sprite>, std::unique_ptr<Grid>,
             std::unique_ptr<Table>, std::unique_ptr<PanelLayer>, std::unique_ptr<ScrollView>,
             std::unique_ptr<TextInput>, std::unique_ptr<Toggle>, std::unique_ptr<Slider>,
             std::unique_ptr<PushButton>, std::unique_ptr<Collider>, std::unique_ptr<ClickSound>,
             std::unique_ptr<RenderOrder>, std::unique_ptr<SkeletalAnimation>,
             std::unique_ptr<AudioPlayer>, std::unique_ptr<EventListener>,
             std::unique_ptr<PanelRoot>, std::unique_ptr<WrapContent>>
      parts;
  std::array<std::unique_ptr<Tween>, kTweenKinds> tweens;

  template <class T>
  T* Get() const { return std::get<std::unique_ptr<T>>(parts).get(); }
  template <class T>
  T& Ensure() {
    auto& p = std::get<std::unique_ptr<T>>(parts);
    if (!p) p = std::make_unique<T>();
    return *p;
  }
  template <class T>
  void Reset() { std::get<std::unique_ptr<T>>(parts).reset(); }

  void Clear();
  // Copy for a clone or a template instance: data only; callbacks, handlers,
  // panel marks and list state are left behind.
  Components CopyData() const;
};

}  // namespace host
