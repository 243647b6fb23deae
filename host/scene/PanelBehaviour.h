#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace host {

// The behaviour on a panel root, as a light view over the scene: handlers
// are stored on the widgets themselves (so they follow a widget moved under
// another parent, as the guide does), row templates on the panel root.
// Every call through a dead panel or widget does nothing.
class PanelBehaviour {
 public:
  using ClickFn = std::function<void(ObjRef)>;
  using PressFn = std::function<void(ObjRef, bool)>;

  // The behaviour of a panel root, or nothing when obj is not one.
  static std::optional<PanelBehaviour> Of(SceneGraph& scene, ObjRef obj);

  ObjRef Root() const { return root_; }
  bool IsValid() const { return scene_->Get<PanelRoot>(root_) != nullptr; }

  // One handler per widget and kind; a later one replaces the earlier.
  void AddClick(ObjRef widget, ClickFn handler);
  void AddPress(ObjRef widget, PressFn handler);
  // The row template of that name shipped with the panel (inactive in the
  // hierarchy, never shown); null when the panel has none of that name.
  ObjRef GetGameObject(std::string_view templateName) const;
  // One captured object for the whole scene: capturing another replaces it.
  void AddGuideClick(ObjRef obj, ClickFn handler);
  void RemoveGuideClick(ObjRef obj);

 private:
  PanelBehaviour(SceneGraph& scene, ObjRef root) : scene_(&scene), root_(root) {}
  SceneGraph* scene_;
  ObjRef root_;
};

}  // namespace host
