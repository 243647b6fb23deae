#pragma once
#include <deque>
#include <functional>
#include <string>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"
#include "host/scene/TemplateLibrary.h"

namespace host {

// Builds panels on request, later and in request order. CreatePanel only
// queues; Drain (called by the frame loop after every host->logic call and
// at the end of each frame) builds the queue, each panel as one
// uninterrupted sequence: instantiate the template named like the screen
// under the parent (default "UIRoot"), name the root "<Screen>Panel", call
// "<Screen>Panel.Awake" by name with the object, then the creation callback.
// A request made during a build joins the back of the queue and is built
// in the same Drain.
class PanelHost {
 public:
  using OnCreate = std::function<void(ObjRef)>;

  PanelHost(SceneGraph& scene, TemplateLibrary& templates, MethodRegistry& methods, Log& log)
      : scene_(scene), templates_(templates), methods_(methods), log_(log) {}

  void CreatePanel(const std::string& screen, OnCreate onCreate);
  // Builds everything queued, including requests made while building.
  // Returns the number of panels built. A call from inside a build returns 0
  // at once (the outer Drain goes on).
  int Drain();

  bool IsPending(const std::string& screen) const;
  size_t PendingCount() const { return queue_.size(); }

  // Told the screen's name after each panel is built (its creation callback
  // has run): the console client keeps the screens a play reached.
  void SetBuiltListener(std::function<void(const std::string& screen)> listener) { onBuilt_ = std::move(listener); }

  // Path of the object panels are built under ("UIRoot"; "" for root level).
  void SetParentPath(std::string path) { parentPath_ = std::move(path); }

 private:
  struct Request {
    std::string screen;
    OnCreate onCreate;
  };
  bool Build(Request& r);
  void LayOutGrids(ObjRef obj);

  SceneGraph& scene_;
  TemplateLibrary& templates_;
  MethodRegistry& methods_;
  Log& log_;
  std::deque<Request> queue_;
  std::string parentPath_ = "UIRoot";
  bool draining_ = false;
  std::function<void(const std::string&)> onBuilt_;
};

}  // namespace host
