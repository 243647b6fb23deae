#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ObjRef.h"
#include "host/scene/Components.h"
#include "host/scene/SceneTypes.h"

namespace host {

// The headless scene: named objects in ordered trees, their transforms and
// components, tweens and delayed destruction driven by Step.
//
// Handles (ObjRef) are weak: a slot's generation changes when its object
// dies, so every call through a stale handle does nothing and returns nothing
// (null handle, empty optional, nullptr, false, 0).
//
// Besides the trees there are detached objects: built like any other but
// outside every tree, never active in the hierarchy and never found by path.
// Row templates of a panel and loaded model assets live there; a detached
// object with an owner dies with it.
//
// Component pointers handed out stay valid until their object dies or the
// component is removed; do not keep them across calls that run logic code.
class SceneGraph {
 public:
  SceneGraph();

  // ---- objects and hierarchy ----
  // A null parent makes a root-level object; a dead parent makes nothing.
  ObjRef Create(std::string name, ObjRef parent = {});
  ObjRef CreateDetached(std::string name, ObjRef owner = {});
  // "UIRoot" with "Camera", and "BackAudio" and "OtherAudio" carrying an
  // AudioPlayer each. Returns UIRoot (the existing one when already made).
  ObjRef MakeStandardRoots();

  bool IsAlive(ObjRef r) const { return Slot(r) != nullptr; }
  std::optional<std::string> GetName(ObjRef r) const;
  bool SetName(ObjRef r, std::string name);
  ObjRef Parent(ObjRef r) const;
  // Moves obj (keeping its local transform) to the end of parent's children;
  // a null parent makes it root-level. Refuses moving an object under itself.
  bool SetParent(ObjRef obj, ObjRef parent);
  int ChildCount(ObjRef r) const;
  ObjRef Child(ObjRef r, int n) const;  // n counts from 0 in child order
  // A copy of the child list: safe to hold while the children change.
  std::vector<ObjRef> Children(ObjRef r) const;
  std::vector<ObjRef> Roots() const;
  // The children (or the root-level objects) without a copy, for walks that
  // change nothing: valid until the tree changes.
  class ChildView;
  ChildView ChildrenView(ObjRef r) const;
  ChildView RootsView() const;
  bool IsDetached(ObjRef r) const;

  // An object's own state, for walks over the whole scene that change
  // nothing (a tap's hit test): the iterators of a ChildView give each
  // child's state beside its handle, so such a walk looks nothing up.
  // Valid until the tree changes.
  struct NodeState {
    bool active = true;
    Vec3 pos, scale{1, 1, 1}, rot;
    Components comps;
    std::vector<uint32_t> children;
  };
  ChildView ChildrenOf(const NodeState& state) const;

  // Absolute path: the first segment names a root-level object or, failing
  // that, the shallowest object of that name anywhere (child order breaks
  // ties), so "UIRoot/Camera" and a panel name like "LoginPanel" both work.
  // Inactive objects are found too.
  ObjRef Find(std::string_view path) const;
  // Path below `from`, segment by segment through children ("Anchor_Center/Panel/Lbl_Title").
  ObjRef FindChild(ObjRef from, std::string_view path) const;

  // Deep copy of original's subtree (data components only, no handlers)
  // under parent (null: root level); the copy is named original + "(Clone)".
  ObjRef Clone(ObjRef original, ObjRef parent);

  // Destroy and DestroyImmediate both remove the object and its subtree from
  // the hierarchy and from Find at once and end its handles; DestroyAfter
  // does the same on the first Step at or after the delay.
  void Destroy(ObjRef r);
  void DestroyImmediate(ObjRef r) { Destroy(r); }
  void DestroyAfter(ObjRef r, double seconds);

  bool SetActive(ObjRef r, bool active);
  std::optional<bool> ActiveSelf(ObjRef r) const;
  bool ActiveInHierarchy(ObjRef r) const;

  // ---- transforms (rotation: Euler degrees; only z turns positions) ----
  std::optional<Vec3> LocalPosition(ObjRef r) const;
  std::optional<Vec3> LocalScale(ObjRef r) const;
  std::optional<Vec3> LocalRotation(ObjRef r) const;
  bool SetLocalPosition(ObjRef r, Vec3 v);
  bool SetLocalScale(ObjRef r, Vec3 v);
  bool SetLocalRotation(ObjRef r, Vec3 v);
  // Parent chain applied: each ancestor scales, turns (z) and offsets.
  std::optional<Vec3> WorldPosition(ObjRef r) const;
  bool SetWorldPosition(ObjRef r, Vec3 world);  // false when an ancestor has a zero scale

  // ---- components ----
  template <class T>
  T* Get(ObjRef r) const {
    const Node* n = Slot(r);
    return n ? n->comps.Get<T>() : nullptr;
  }
  // The existing component or a new default one; nullptr for a dead handle.
  template <class T>
  T* Add(ObjRef r) {
    Node* n = Slot(r);
    return n ? &n->comps.Ensure<T>() : nullptr;
  }
  template <class T>
  bool Remove(ObjRef r) {
    Node* n = Slot(r);
    if (!n || !n->comps.Get<T>()) return false;
    n->comps.Reset<T>();
    return true;
  }
  // Replaces all components of r with comps (tweens get registered).
  bool AdoptComponents(ObjRef r, Components comps);
  Tween* GetTween(ObjRef r, TweenKind k) const;
  Tween* AddTween(ObjRef r, TweenKind k);  // a new tween starts enabled, forward, at 0
  bool RemoveTween(ObjRef r, TweenKind k);
  // The logic's run-time attach by kind; an existing component is kept.
  bool AddComponent(ObjRef r, ComponentKind k);
  bool HasComponent(ObjRef r, ComponentKind k) const;

  // ---- tween control ----
  bool PlayForward(ObjRef r, TweenKind k);  // from the current point toward `to`, delay again
  bool PlayReverse(ObjRef r, TweenKind k);  // from the current point toward `from`
  bool ResetToBeginning(ObjRef r, TweenKind k);  // back to the start of its direction, applied now
  bool SampleTween(ObjRef r, TweenKind k);       // writes the tween's current value to the object

  // ---- layout ----
  // Lays out the children of a Grid or Table on r, in child order.
  bool Reposition(ObjRef r);
  // The PanelLayer components of r and below: r first, then depth-first in
  // child order, inactive objects included, so a saved list lines up with a
  // later one over the same tree.
  std::vector<ObjRef> PanelLayerObjectsInChildren(ObjRef r) const;
  std::vector<PanelLayer*> GetPanelLayersInChildren(ObjRef r) const;

  // ---- guide capture: one captured object for the whole scene ----
  void SetGuideCapture(ObjRef obj, std::function<void(ObjRef)> handler);
  void ClearGuideCapture(ObjRef obj);  // only when obj is the captured one
  ObjRef GuideCaptured() const { return guideObj_; }
  std::function<void(ObjRef)> GuideHandler() const { return guideFn_; }

  // ---- frame ----
  // Advances running tweens (firing finished callbacks), then runs the
  // delayed destroys that have come due.
  void Step(double dt);
  double Time() const { return time_; }

  // ---- bookkeeping for loaders ----
  uint32_t PackTag(ObjRef r) const;
  bool SetPackTag(ObjRef r, uint32_t tag);  // the tag of a subtree root applies to its subtree
  std::vector<ObjRef> ObjectsWithPackTag(uint32_t tag) const;
  std::vector<ObjRef> LiveObjects() const;
  size_t LiveCount() const { return live_; }

 private:
  struct Node : NodeState {
    uint32_t gen = 1;
    bool alive = false;
    bool detached = false;
    std::string name;
    uint32_t parent = 0;
    uint32_t owner = 0;
    std::vector<uint32_t> owned;
    uint32_t packTag = 0;
  };
  struct TweenEntry {
    ObjRef obj;
    TweenKind kind;
    uint64_t serial;
  };

  Node* Slot(ObjRef r);
  const Node* Slot(ObjRef r) const;
  ObjRef RefOf(uint32_t i) const { return ObjRef{i, nodes_[i].gen}; }
  uint32_t NewNode(std::string name);
  void Detach(uint32_t i);  // out of its parent's list or the roots
  void Kill(uint32_t i);
  uint32_t CopySubtree(uint32_t src);
  void RegisterTween(ObjRef r, Tween& t);
  void Apply(ObjRef r, const Tween& t);
  uint32_t FindByNameAnywhere(std::string_view name) const;
  uint32_t ChildNamed(uint32_t i, std::string_view name) const;

  friend class ChildView;
  std::deque<Node> nodes_;  // slot 0 unused; a deque keeps Node addresses stable while growing
  std::vector<uint32_t> free_;
  std::vector<uint32_t> roots_;
  std::vector<TweenEntry> tweens_;
  std::vector<std::pair<ObjRef, double>> delayed_;
  ObjRef guideObj_;
  std::function<void(ObjRef)> guideFn_;
  double time_ = 0;
  uint64_t tweenSerial_ = 0;
  size_t live_ = 0;
};

class SceneGraph::ChildView {
 public:
  class iterator {
   public:
    using difference_type = std::ptrdiff_t;
    using value_type = ObjRef;
    iterator() = default;
    iterator(const SceneGraph* g, std::vector<uint32_t>::const_iterator it) : g_(g), it_(it) {}
    ObjRef operator*() const { return g_->RefOf(*it_); }
    // The child's state without a second lookup through its handle.
    const NodeState& State() const { return g_->nodes_[*it_]; }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }

   private:
    const SceneGraph* g_ = nullptr;
    std::vector<uint32_t>::const_iterator it_;
  };
  ChildView(const SceneGraph* g, const std::vector<uint32_t>* list) : g_(g), list_(list ? list : &kEmpty) {}
  iterator begin() const { return {g_, list_->begin()}; }
  iterator end() const { return {g_, list_->end()}; }
  size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }

 private:
  static inline const std::vector<uint32_t> kEmpty{};
  const SceneGraph* g_;
  const std::vector<uint32_t>* list_;
};

inline SceneGraph::ChildView SceneGraph::ChildrenView(ObjRef r) const {
  const Node* n = Slot(r);
  return ChildView(this, n ? &n->children : nullptr);
}
inline SceneGraph::ChildView SceneGraph::RootsView() const { return ChildView(this, &roots_); }
inline SceneGraph::ChildView SceneGraph::ChildrenOf(const NodeState& state) const {
  return ChildView(this, &state.children);
}
// Every call through a handle starts here: kept inline.
inline SceneGraph::Node* SceneGraph::Slot(ObjRef r) {
  if (r.index == 0 || r.index >= nodes_.size()) return nullptr;
  Node& n = nodes_[r.index];
  return n.alive && n.gen == r.gen ? &n : nullptr;
}
inline const SceneGraph::Node* SceneGraph::Slot(ObjRef r) const { return const_cast<SceneGraph*>(this)->Slot(r); }

}  // namespace host
