#pragma once
#include <deque>
#include <utility>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/PanelBehaviour.h"
#include "host/scene/SceneGraph.h"

namespace game {

// The panel root a widget belongs to (the widget itself when it is one), or
// a null handle when it sits in no panel.
inline host::ObjRef PanelRootOf(host::SceneGraph& scene, host::ObjRef widget) {
  for (host::ObjRef o = widget; !o.IsNull(); o = scene.Parent(o))
    if (host::PanelBehaviour::Of(scene, o)) return o;
  return {};
}

// Setter data of a window kind that several panels may hold at once.
//
// An opener opens the window and hands it its data in the same call; the
// panel is built later. Without care, every panel of the kind would draw and
// call back with whatever was set last: two rewards in a row would show the
// second list twice and run its callback twice, and a dialog opened from a
// dialog's callback would lose its data when the first one is destroyed.
// So each open gets its own slot: Requested() (from the controller's Awake)
// queues a slot, the setters write the current data and the newest slot,
// and Bind() (from the view's Awake) gives the oldest slot to the new panel.
// A panel built with no slot queued takes the current data.
template <class T>
class WindowData {
 public:
  // The data the setters wrote last (what the getters return).
  T& Current() { return current_; }
  const T& Current() const { return current_; }

  void Requested() { pending_.push_back(current_); }

  // Applies a setter to the current data and to the newest pending open.
  template <class F>
  void Update(F&& set) {
    set(current_);
    if (!pending_.empty()) set(pending_.back());
  }

  // The data of a panel being built (the reference lasts until the next Bind).
  const T& Bind(const host::SceneGraph& scene, host::ObjRef panel) {
    Prune(scene);
    T data = current_;
    if (!pending_.empty()) {
      data = std::move(pending_.front());
      pending_.pop_front();
    }
    live_.emplace_back(panel, std::move(data));
    return live_.back().second;
  }

  // The data a live panel was built with; nullptr for an unknown panel.
  const T* Of(host::ObjRef panel) const {
    for (const auto& [obj, data] : live_)
      if (obj == panel) return &data;
    return nullptr;
  }

  // Drops the entries of panels that no longer exist.
  void Prune(const host::SceneGraph& scene) {
    std::erase_if(live_, [&](const auto& e) { return !scene.IsAlive(e.first); });
  }

  size_t PendingCount() const { return pending_.size(); }

 private:
  T current_{};
  std::deque<T> pending_;
  std::vector<std::pair<host::ObjRef, T>> live_;
};

}  // namespace game
