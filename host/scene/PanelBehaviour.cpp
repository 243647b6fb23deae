/*
 * Gives a panel root a small handle through which click and press handlers are put on widgets, row
 * templates are looked up and the scene's guide capture is set, with the state kept in the scene.
 */
#include "host/scene/PanelBehaviour.h"

namespace host {

std::optional<PanelBehaviour> PanelBehaviour::Of(SceneGraph& scene, ObjRef obj) {
  if (!scene.Get<PanelRoot>(obj)) return std::nullopt;
  return PanelBehaviour(scene, obj);
}

void PanelBehaviour::AddClick(ObjRef widget, ClickFn handler) {
  if (!IsValid()) return;
  if (EventListener* l = scene_->Add<EventListener>(widget)) l->onClick = std::move(handler);
}

void PanelBehaviour::AddPress(ObjRef widget, PressFn handler) {
  if (!IsValid()) return;
  if (EventListener* l = scene_->Add<EventListener>(widget)) l->onPress = std::move(handler);
}

ObjRef PanelBehaviour::GetGameObject(std::string_view templateName) const {
  const PanelRoot* p = scene_->Get<PanelRoot>(root_);
  if (!p) return {};
  // A dead template is passed over, so a later live one of the same name can still be found.
  for (const auto& [name, obj] : p->templates)
    if (name == templateName && scene_->IsAlive(obj)) return obj;
  return {};
}

void PanelBehaviour::AddGuideClick(ObjRef obj, ClickFn handler) {
  if (!IsValid()) return;
  scene_->SetGuideCapture(obj, std::move(handler));
}

void PanelBehaviour::RemoveGuideClick(ObjRef obj) { scene_->ClearGuideCapture(obj); }

}  // namespace host
