#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {

// Everything a tap could land on, taken in one walk of the scene: each
// enabled collider with its rectangle and the visible area it is seen
// through, top-most first. A caller asking about many points or widgets (a
// console drawing every button) pays for the walk once. Valid until the
// scene changes.
class HitMap {
 public:
  // The top-most collider at the world point, or null.
  ObjRef At(double x, double y) const;
  // What a tap on obj's centre reaches (null when obj is not shown), and
  // whether obj's centre lies outside the visible area of a clipping layer
  // above it (a row scrolled out of its list's view).
  struct Reach {
    ObjRef top;
    bool outOfView = false;
  };
  Reach ReachOf(ObjRef obj) const;
  size_t size() const { return areas_.size(); }

 private:
  friend class UiInput;
  struct Rect {
    double x0, y0, x1, y1;
    bool Contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  };
  struct Area {
    ObjRef obj;
    int depth;
    uint32_t order;
    Rect box, clip;
    double cx, cy;  // the object's world position
  };
  const SceneGraph* scene_ = nullptr;
  std::vector<Area> areas_;  // top-most first
  std::unordered_map<ObjRef, size_t> byObj_;
};

// Entry point for clicks and presses from the test driver and the console.
// An object takes input only when it is active in the hierarchy, has an
// enabled Collider, and has no disabled PushButton.
//
// Taps land as on a phone: a tap at a point reaches the top-most enabled
// collider covering it, whatever its kind (a button, a window's mask, the
// guide's dark background), so covered widgets take nothing. Top-most means
// the highest draw depth (the depth of the nearest PanelLayer on the object
// or above it, 0 without one), then the one drawn last: later in the
// hierarchy's depth-first child order, so a child is above its parent and a
// later sibling above an earlier one. A collider covers the rectangle of its
// size (times the world scale) centred on the object's world position; a
// collider of size 0 covers only its own centre. Under a clipping PanelLayer
// a collider counts only where the point lies inside that layer's clip
// region (clipSize times the world scale, centred on the layer's world
// position plus clipCenter and clipOffset): what a scroll view hides takes
// no tap.
class UiInput {
 public:
  explicit UiInput(SceneGraph& scene) : scene_(scene) {}

  bool IsClickable(ObjRef obj) const;

  // The object with the top-most enabled collider at the world point (x, y),
  // or null when no collider covers it. One walk of the scene.
  ObjRef HitTest(double x, double y) const;
  // As HitTest, but the visible area of a clipping scroll view counts as a
  // surface drawn at its depth before its content: the object a finger
  // going down there would start dragging (a row of a list, or the list
  // itself between its rows).
  ObjRef DragTarget(double x, double y) const;
  // The object a tap on obj's centre reaches (obj itself unless covered);
  // null when obj is not active.
  ObjRef TopAt(ObjRef obj) const;
  // Every place a tap could land, in one walk (see HitMap).
  HitMap Map() const;

  // A tap on obj's centre, as a player's finger: the top-most object there
  // gets the click (a covering button answers it, a mask swallows it).
  // Returns whether obj itself was reached and a handler of it ran; when
  // `reached` is given it receives what the tap landed on.
  bool Tap(ObjRef obj, ObjRef* reached = nullptr);

  // Delivers a click to obj without hit testing: plays the object's click
  // sound, switches its Toggle, then runs its own click handler and, when
  // the object is the guide's captured one, the guide handler too. Handlers
  // may destroy anything, their own panel included. Returns whether a
  // handler ran.
  bool Click(ObjRef obj);
  // Runs the object's press handler with the flag (true down, false up);
  // a press lands as a tap does, a release needs only a live object.
  bool Press(ObjRef obj, bool pressed);

  // Clip names of click sounds played, oldest first.
  const std::vector<std::string>& PlayedSounds() const { return played_; }
  void ClearPlayedSounds() { played_.clear(); }

 private:
  struct Place;
  template <class Visit, class Enter>
  void Walk(ObjRef o, const SceneGraph::NodeState& n, const Place& parent, Visit& visit, Enter& enter) const;
  template <class Visit, class Enter>
  void WalkAll(Visit& visit, Enter& enter) const;
  ObjRef PointTest(double x, double y, bool surfaces) const;
  SceneGraph& scene_;
  std::vector<std::string> played_;
};

}  // namespace host
