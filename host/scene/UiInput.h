#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {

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
// position plus clipOffset): what a scroll view hides takes no tap.
class UiInput {
 public:
  explicit UiInput(SceneGraph& scene) : scene_(scene) {}

  bool IsClickable(ObjRef obj) const;

  // The object with the top-most enabled collider at the world point (x, y),
  // or null when no collider covers it.
  ObjRef HitTest(double x, double y) const;
  // The object a tap on obj's centre reaches (obj itself unless covered);
  // null when obj is not active.
  ObjRef TopAt(ObjRef obj) const;

  // A tap on obj's centre, as a player's finger: the top-most object there
  // gets the click (a covering button answers it, a mask swallows it).
  // Returns whether obj itself was reached and a handler of it ran.
  bool Tap(ObjRef obj);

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
  std::pair<double, double> WorldScale(ObjRef obj) const;
  bool Covers(ObjRef obj, const Collider& c, double x, double y) const;
  bool InsideClip(ObjRef layerObj, const PanelLayer& l, double x, double y) const;
  SceneGraph& scene_;
  std::vector<std::string> played_;
};

}  // namespace host
