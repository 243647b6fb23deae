#include "host/scene/PanelHost.h"

#include <algorithm>

namespace host {

void PanelHost::CreatePanel(const std::string& screen, OnCreate onCreate) {
  queue_.push_back(Request{screen, std::move(onCreate)});
}

bool PanelHost::IsPending(const std::string& screen) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const Request& r) { return r.screen == screen; });
}

int PanelHost::Drain() {
  if (draining_) return 0;
  draining_ = true;
  int built = 0;
  while (!queue_.empty()) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    if (Build(r)) ++built;
  }
  draining_ = false;
  return built;
}

// Grids and tables place their children once when the panel starts, as the
// engine's do; later changes need the logic's own Reposition.
void PanelHost::LayOutGrids(ObjRef obj) {
  for (ObjRef c : scene_.Children(obj)) LayOutGrids(c);
  if (scene_.Get<Grid>(obj) || scene_.Get<Table>(obj)) scene_.Reposition(obj);
}

bool PanelHost::Build(Request& r) {
  ObjRef parent;
  if (!parentPath_.empty()) {
    parent = scene_.Find(parentPath_);
    if (parent.IsNull()) {
      log_.Error("panel " + r.screen + " not built: parent '" + parentPath_ + "' not found");
      return false;
    }
  }
  ObjRef obj = templates_.Instantiate(scene_, r.screen, parent);  // logs when the template is unusable
  if (obj.IsNull()) return false;
  LayOutGrids(obj);
  std::string name = r.screen + "Panel";
  scene_.SetName(obj, name);
  methods_.Call(name + ".Awake", HostArgs{obj});
  if (r.onCreate) r.onCreate(obj);
  return true;
}

}  // namespace host
