/*
 * Ties both halves of a screen to the host. The view registers its handlers under "<Screen>Panel"
 * names and receives its object when the host calls Awake by name; the controller asks the host to
 * build the panel and receives the object through a callback. Each half searches for widgets below
 * its own obj_, so lookups and wiring work only once that handle is set.
 */
#include "Logic/ScreenProtocol.h"

#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

ScreenPanel::ScreenPanel(Runtime& rt, std::string screen, bool hasOnDestroy) : rt_(rt), screen_(std::move(screen)) {
  auto& methods = rt_.Host().methods;
  // The handler captures this, so the destructor has to unregister the name. Awake is virtual, so
  // a screen's override runs here.
  methods.Register(PanelName() + ".Awake", [this](const host::HostArgs& a) { Awake(host::ArgObj(a, 0)); });
  if (hasOnDestroy) methods.Register(PanelName() + ".OnDestroy", [this](const host::HostArgs&) { OnDestroy(); });
}

ScreenPanel::~ScreenPanel() {
  auto& methods = rt_.Host().methods;
  methods.Unregister(PanelName() + ".Awake");
  methods.Unregister(PanelName() + ".OnDestroy");
}

void ScreenPanel::Awake(host::ObjRef obj) {
  // Set before the hooks run, because Widget searches below obj_.
  obj_ = obj;
  InitInfo();
  InitData();
  InitPanel();
}

host::ObjRef ScreenPanel::Widget(std::string_view path) const {
  auto& h = rt_.Host();
  host::ObjRef w = h.scene.FindChild(obj_, path);
  if (w.IsNull())
    h.log.Error("data/panels/" + screen_ + ".json: no widget \"" + std::string(path) + "\" in " + PanelName());
  return w;
}

ScreenController::ScreenController(Runtime& rt, std::string screen) : rt_(rt), screen_(std::move(screen)) {}

host::Host& ScreenController::HostRef() const { return rt_.Host(); }

host::ObjRef ScreenController::RowTemplate(std::string_view name) const {
  auto pb = host::PanelBehaviour::Of(rt_.Host().scene, obj_);
  // A panel without a behaviour takes the same path as a missing template: an error is logged and
  // null comes back.
  host::ObjRef t = pb ? pb->GetGameObject(name) : host::ObjRef{};
  if (t.IsNull())
    rt_.Host().log.Error("data/panels/" + screen_ + ".json: no template \"" + std::string(name) + "\"");
  return t;
}

void ScreenController::Awake() {
  rt_.Host().panels.CreatePanel(screen_, [this](host::ObjRef obj) { OnCreate(obj); });
}

host::ObjRef ScreenController::Find(std::string_view path) const {
  auto& h = rt_.Host();
  host::ObjRef w = h.scene.FindChild(obj_, path);
  if (w.IsNull())
    h.log.Error("data/panels/" + screen_ + ".json: no widget \"" + std::string(path) + "\" in " + screen_ + "Panel");
  return w;
}

void ScreenController::ListenClick(host::ObjRef widget) {
  auto& h = rt_.Host();
  // Needs obj_ from Keep; when the panel has no behaviour, nothing is wired.
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) pb->AddClick(widget, [this](host::ObjRef w) { OnClick(w); });
}

void ScreenController::ListenPress(host::ObjRef widget) {
  auto& h = rt_.Host();
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_))
    pb->AddPress(widget, [this](host::ObjRef w, bool down) { OnPress(w, down); });
}

void ScreenController::ListenClick(std::string_view path) { ListenClick(Find(path)); }
void ScreenController::ListenPress(std::string_view path) { ListenPress(Find(path)); }

}  // namespace game
