#include "host/scene/PanelHost.h"

#include <algorithm>
#include <exception>

namespace host {

void PanelHost::CreatePanel(const std::string& screen, OnCreate onCreate) {
  queue_.push_back(Request{screen, std::move(onCreate)});
}

bool PanelHost::IsPending(const std::string& screen) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const Request& r) { return r.screen == screen; });
}

namespace {
// Clears a busy flag however the scope is left.
struct FlagGuard {
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;
  bool& flag;
};
}  // namespace

int PanelHost::Drain() {
  if (draining_) return 0;
  FlagGuard busy(draining_);
  int built = 0;
  while (!queue_.empty()) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    // A build that throws is that panel's failure alone: logged, and the
    // rest of the queue (and every later Drain) still builds.
    try {
      if (Build(r)) ++built;
    } catch (const std::exception& e) {
      log_.Error("panel " + r.screen + ": the build threw: " + e.what());
    } catch (...) {
      log_.Error("panel " + r.screen + ": the build threw");
    }
  }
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
  if (onBuilt_) onBuilt_(r.screen);
  return true;
}

}  // namespace host
