#pragma once
#include <string>
#include <string_view>

#include "host/ObjRef.h"

namespace host {
class Host;
class PanelBehaviour;
}  // namespace host

namespace game {

class Runtime;

// The view half of a screen: widget references and per-open state. The host
// calls "<Screen>Panel.Awake" by name when the panel is built, and
// "<Screen>Panel.OnDestroy" when the stack destroys it (only views that have
// one register it; a missing name is a no-op for the host).
class ScreenPanel {
 public:
  // screen: "Login"; hasOnDestroy: whether the host may call OnDestroy by name.
  ScreenPanel(Runtime& rt, std::string screen, bool hasOnDestroy = true);
  virtual ~ScreenPanel();
  ScreenPanel(const ScreenPanel&) = delete;
  ScreenPanel& operator=(const ScreenPanel&) = delete;

  const std::string& Screen() const { return screen_; }
  std::string PanelName() const { return screen_ + "Panel"; }
  host::ObjRef Object() const { return obj_; }

  // Keeps the object, then InitInfo, InitData, InitPanel; screens that send
  // their first request override and call the base first.
  virtual void Awake(host::ObjRef obj);
  virtual void InitInfo() {}
  virtual void InitData() {}
  virtual void InitPanel() {}
  virtual void OnDestroy() {}

 protected:
  // A widget below the panel by relative path. A missing widget is a broken
  // template: it is logged at error level naming the template file and the
  // path, and the null handle makes every later use a no-op.
  host::ObjRef Widget(std::string_view path) const;
  Runtime& rt_;
  host::ObjRef obj_;

 private:
  std::string screen_;
};

// The controller half: events, requests and logic of the screen.
class ScreenController {
 public:
  ScreenController(Runtime& rt, std::string screen);
  virtual ~ScreenController() = default;
  ScreenController(const ScreenController&) = delete;
  ScreenController& operator=(const ScreenController&) = delete;

  const std::string& Screen() const { return screen_; }
  host::ObjRef Object() const { return obj_; }

  // Asks the panel host to build the panel, with OnCreate as the callback.
  virtual void Awake();
  // The creation callback. Screens register with the stack first, then call
  // Keep, start their timers and run InitAssetBundle, InitPanel, InitEventListener.
  virtual void OnCreate(host::ObjRef obj) = 0;
  virtual void InitAssetBundle() {}
  virtual void InitPanel() {}
  virtual void InitEventListener() {}
  virtual void OnClick(host::ObjRef widget) { (void)widget; }
  virtual void OnPress(host::ObjRef widget, bool pressed) { (void)widget, (void)pressed; }
  virtual void Close() {}

 protected:
  // Keeps the panel object (its transform, layer and behaviour are reached through it).
  void Keep(host::ObjRef obj) { obj_ = obj; }
  // Wires a click and/or press on the widget at a path below the panel to OnClick/OnPress.
  void ListenClick(std::string_view path);
  void ListenPress(std::string_view path);
  void ListenClick(host::ObjRef widget);
  void ListenPress(host::ObjRef widget);
  host::ObjRef Find(std::string_view path) const;
  // A row template shipped with this screen's panel; a missing one is logged
  // naming the template file, and comes back null.
  host::ObjRef RowTemplate(std::string_view name) const;
  host::Host& HostRef() const;
  Runtime& rt_;
  host::ObjRef obj_;

 private:
  std::string screen_;
};

}  // namespace game
