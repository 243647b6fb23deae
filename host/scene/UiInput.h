#pragma once
#include <string>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {

// Entry point for clicks and presses from the test driver and the console.
// An object takes input only when it is active in the hierarchy, has an
// enabled Collider, and has no disabled PushButton.
class UiInput {
 public:
  explicit UiInput(SceneGraph& scene) : scene_(scene) {}

  bool IsClickable(ObjRef obj) const;

  // Plays the object's click sound, switches its Toggle, then runs its own
  // click handler and, when the object is the guide's captured one, the
  // guide handler too. Handlers may destroy anything, their own panel
  // included. Returns whether a handler ran.
  bool Click(ObjRef obj);
  // Runs the object's press handler with the flag (true down, false up);
  // a release needs only a live object.
  bool Press(ObjRef obj, bool pressed);

  // Clip names of click sounds played, oldest first.
  const std::vector<std::string>& PlayedSounds() const { return played_; }
  void ClearPlayedSounds() { played_.clear(); }

 private:
  SceneGraph& scene_;
  std::vector<std::string> played_;
};

}  // namespace host
