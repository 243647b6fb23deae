/*
 * Stores the scene as a pool of node slots that refer to one another by index, with a generation
 * per slot to tell a reused slot from its earlier object. Index 0 stands for no node, which is
 * where parent walks stop. Attached nodes sit in a parent's child list or the root list; detached
 * ones may have an owner and then die with it. Step drives time: it advances tweens, runs their
 * finish callbacks, then destroys objects whose delay has run out.
 */
#include "host/scene/SceneGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

// Turns v about the z axis, counter-clockwise for positive degrees with y up: (1, 0) at 90 becomes
// (0, 1). Zero returns v untouched, so unrotated parents add no rounding error.
Vec3 RotateZ(Vec3 v, double degrees) {
  if (degrees == 0) return v;
  double a = degrees * std::numbers::pi / 180.0;
  double c = std::cos(a), s = std::sin(a);
  return Vec3{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

double Lerp(double a, double b, double f) { return a + (b - a) * f; }
Vec3 Lerp(Vec3 a, Vec3 b, double f) { return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)}; }
Color Lerp(Color a, Color b, double f) {
  return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}

// Splits "a/b/c" into its non-empty segments.
template <class Fn>
bool ForSegments(std::string_view path, Fn&& fn) {
  // Leading, trailing and doubled slashes yield no segment, so "/a//b/" gives a and b. An empty
  // path makes no call to fn and returns true, which callers have to tell from a match.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && !fn(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

enum class Advance { Waiting, Moved, Finished };

// Moves a tween's factor by dt; says whether it moved and whether it ended.
Advance AdvanceTween(Tween& t, double dt) {
  // The delay is loaded on the first step after a start, so clearing delayStarted is enough to
  // make it run again.
  if (!t.delayStarted) {
    t.delayStarted = true;
    t.delayLeft = t.delay;
  }
  if (t.delayLeft > 0) {
    if (dt < t.delayLeft) {
      t.delayLeft -= dt;
      return Advance::Waiting;
    }
    // Time left over after the delay goes to the tween: with 0.1 s of delay left and dt = 0.3, it
    // runs for 0.2 s.
    dt -= t.delayLeft;
    t.delayLeft = 0;
  }
  // A duration of zero or less covers the full length in one step and is played as Once whatever
  // its style; this also keeps the division below from seeing zero.
  bool instant = !(t.duration > 0);
  double delta = instant ? 1.0 : dt / t.duration;
  TweenStyle style = instant ? TweenStyle::Once : t.style;
  switch (style) {
    case TweenStyle::Once:
      t.factor += t.direction * delta;
      // Reaching an end finishes the tween only in the direction of travel. A forward tween
      // standing at 0 has not ended, nor has a reverse one standing at 1, so a start with dt = 0
      // does not finish at once.
      if (t.factor >= 1) {
        t.factor = 1;
        if (t.direction > 0) return Advance::Finished;
      }
      if (t.factor <= 0) {
        t.factor = 0;
        if (t.direction < 0) return Advance::Finished;
      }
      return Advance::Moved;
    case TweenStyle::Loop:
      t.factor += t.direction * delta;
      // Works in both directions: 0.9 + 0.2 wraps to 0.1, and in reverse 0.1 - 0.2 wraps to 0.9.
      t.factor -= std::floor(t.factor);  // into [0, 1)
      return Advance::Moved;
    case TweenStyle::PingPong: {
      // Phase over one round trip: 0..1 going forward, 1..2 coming back.
      double p = t.direction > 0 ? t.factor : 2.0 - t.factor;
      // From 0.8 going forward with delta 0.4, p is 1.2, which becomes factor 0.8 with direction
      // -1. The fmod drops whole round trips when dt is long.
      p = std::fmod(p + delta, 2.0);
      if (p <= 1) {
        t.factor = p;
        t.direction = 1;
      } else {
        t.factor = 2.0 - p;
        t.direction = -1;
      }
      return Advance::Moved;
    }
  }
  return Advance::Moved;
}

}  // namespace

// Fills slot 0 with a placeholder, so that index 0 can mean no parent, no owner or not found.
SceneGraph::SceneGraph() { nodes_.emplace_back(); }

uint32_t SceneGraph::NewNode(std::string name) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  Node& n = nodes_[i];
  // The reset must not lose the generation: Kill raised it to set refs to the slot's former object
  // apart from refs to the new one.
  uint32_t gen = n.gen;
  n = Node{};
  n.gen = gen;
  n.alive = true;
  n.name = std::move(name);
  ++live_;
  return i;
}

ObjRef SceneGraph::Create(std::string name, ObjRef parent) {
  uint32_t p = 0;
  if (!parent.IsNull()) {
    // A parent that is given but dead makes the call fail; the object is not made a root instead.
    if (!Slot(parent)) return {};
    p = parent.index;
  }
  uint32_t i = NewNode(std::move(name));
  nodes_[i].parent = p;
  if (p)
    nodes_[p].children.push_back(i);
  else
    roots_.push_back(i);
  return RefOf(i);
}

// A detached object is in neither a child list nor the root list, so Find cannot reach it. An
// owner, if given, keeps it in its owned list so that Kill takes it along.
ObjRef SceneGraph::CreateDetached(std::string name, ObjRef owner) {
  uint32_t o = 0;
  if (!owner.IsNull()) {
    if (!Slot(owner)) return {};
    o = owner.index;
  }
  uint32_t i = NewNode(std::move(name));
  nodes_[i].detached = true;
  nodes_[i].owner = o;
  if (o) nodes_[o].owned.push_back(i);
  return RefOf(i);
}

// Can be called on a scene that already has these objects: those found by name are kept and the
// absent ones are created. With several roots named UIRoot, the last one is used.
ObjRef SceneGraph::MakeStandardRoots() {
  ObjRef root;
  for (uint32_t i : roots_)
    if (nodes_[i].name == "UIRoot") root = RefOf(i);
  if (root.IsNull()) root = Create("UIRoot");
  if (FindChild(root, "Camera").IsNull()) Create("Camera", root);
  for (const char* name : {"BackAudio", "OtherAudio"}) {
    ObjRef o = FindChild(root, name);
    if (o.IsNull()) o = Create(name, root);
    Add<AudioPlayer>(o);
  }
  return root;
}

std::optional<std::string> SceneGraph::GetName(ObjRef r) const {
  const Node* n = Slot(r);
  if (!n) return std::nullopt;
  return n->name;
}

bool SceneGraph::SetName(ObjRef r, std::string name) {
  Node* n = Slot(r);
  if (!n) return false;
  n->name = std::move(name);
  return true;
}

ObjRef SceneGraph::Parent(ObjRef r) const {
  const Node* n = Slot(r);
  if (!n || !n->parent) return {};
  return RefOf(n->parent);
}

bool SceneGraph::IsDetached(ObjRef r) const {
  const Node* n = Slot(r);
  return n && n->detached;
}

// Takes the node out of the one list that holds it: owned, children or roots. The detached flag
// decides which, and is left as it is, so SetParent has to clear it afterwards. The node's own
// children stay with it.
void SceneGraph::Detach(uint32_t i) {
  Node& n = nodes_[i];
  auto drop = [i](std::vector<uint32_t>& v) { v.erase(std::remove(v.begin(), v.end(), i), v.end()); };
  if (n.detached) {
    if (n.owner) drop(nodes_[n.owner].owned);
    n.owner = 0;
  } else if (n.parent) {
    drop(nodes_[n.parent].children);
  } else {
    drop(roots_);
  }
  n.parent = 0;
}

// Local position, rotation and scale are kept, so the object's world position may change with the
// move. It becomes the last child of its new parent.
bool SceneGraph::SetParent(ObjRef obj, ObjRef parent) {
  Node* n = Slot(obj);
  if (!n) return false;
  uint32_t p = 0;
  if (!parent.IsNull()) {
    if (!Slot(parent)) return false;
    // Meeting the object on the way up would close a loop that parent walks could not leave. The
    // check comes before Detach, so a refused move leaves the object where it was.
    for (uint32_t a = parent.index; a; a = nodes_[a].parent)
      if (a == obj.index) return false;  // would hang the object under itself
    p = parent.index;
  }
  Detach(obj.index);
  n->detached = false;
  n->parent = p;
  if (p)
    nodes_[p].children.push_back(obj.index);
  else
    roots_.push_back(obj.index);
  return true;
}

int SceneGraph::ChildCount(ObjRef r) const {
  const Node* n = Slot(r);
  return n ? static_cast<int>(n->children.size()) : 0;
}

ObjRef SceneGraph::Child(ObjRef r, int k) const {
  const Node* n = Slot(r);
  if (!n || k < 0 || static_cast<size_t>(k) >= n->children.size()) return {};
  return RefOf(n->children[k]);
}

// Returns a copy, so a caller may reparent or destroy children while going through it.
std::vector<ObjRef> SceneGraph::Children(ObjRef r) const {
  std::vector<ObjRef> out;
  if (const Node* n = Slot(r))
    for (uint32_t c : n->children) out.push_back(RefOf(c));
  return out;
}

std::vector<ObjRef> SceneGraph::Roots() const {
  std::vector<ObjRef> out;
  for (uint32_t i : roots_) out.push_back(RefOf(i));
  return out;
}

uint32_t SceneGraph::ChildNamed(uint32_t i, std::string_view name) const {
  for (uint32_t c : nodes_[i].children)
    if (nodes_[c].name == name) return c;
  return 0;
}

// Goes through the tree level by level, so the shallowest match wins, and within a level the first
// in list order. Inactive objects count; detached ones are not reached.
uint32_t SceneGraph::FindByNameAnywhere(std::string_view name) const {
  std::vector<uint32_t> level = roots_, next;
  while (!level.empty()) {
    for (uint32_t i : level)
      if (nodes_[i].name == name) return i;
    next.clear();
    for (uint32_t i : level) next.insert(next.end(), nodes_[i].children.begin(), nodes_[i].children.end());
    level.swap(next);
  }
  return 0;
}

// The first segment is tried against the roots, then against the whole tree; later segments match
// direct children alone. There is no backtracking: once a segment has its match, the next is
// looked for under that node and nowhere else.
ObjRef SceneGraph::Find(std::string_view path) const {
  uint32_t cur = 0;
  bool first = true;
  bool ok = ForSegments(path, [&](std::string_view seg) {
    if (first) {
      first = false;
      for (uint32_t i : roots_)
        if (nodes_[i].name == seg) {
          cur = i;
          return true;
        }
      cur = FindByNameAnywhere(seg);
    } else {
      cur = ChildNamed(cur, seg);
    }
    return cur != 0;
  });
  return ok && cur ? RefOf(cur) : ObjRef{};
}

ObjRef SceneGraph::FindChild(ObjRef from, std::string_view path) const {
  if (!Slot(from)) return {};
  uint32_t cur = from.index;
  bool ok = ForSegments(path, [&](std::string_view seg) {
    cur = ChildNamed(cur, seg);
    return cur != 0;
  });
  // An empty path leaves cur at the starting object, which counts as not found.
  return ok && cur != from.index ? RefOf(cur) : ObjRef{};
}

// Copies a node and, recursively, its children in order. The top copy is left unlinked for the
// caller to place, and owned objects are not copied.
uint32_t SceneGraph::CopySubtree(uint32_t src) {
  uint32_t i = NewNode(nodes_[src].name);
  {
    Node& d = nodes_[i];
    const Node& s = nodes_[src];
    d.active = s.active;
    d.pos = s.pos;
    d.scale = s.scale;
    d.rot = s.rot;
    d.packTag = s.packTag;
    d.comps = s.comps.CopyData();
  }
  // The copied tweens need registry entries of their own, or Step would not advance them.
  for (auto& t : nodes_[i].comps.tweens)
    if (t) RegisterTween(RefOf(i), *t);
  // Children are read by position: the source list cannot change while copying.
  for (size_t k = 0; k < nodes_[src].children.size(); ++k) {
    // Nodes are indexed afresh here instead of being held by reference, because the recursion adds
    // nodes and nodes_ may grow.
    uint32_t c = CopySubtree(nodes_[src].children[k]);
    nodes_[c].parent = i;
    nodes_[i].children.push_back(c);
  }
  return i;
}

ObjRef SceneGraph::Clone(ObjRef original, ObjRef parent) {
  if (!Slot(original)) return {};
  if (!parent.IsNull() && !Slot(parent)) return {};
  // The copy is finished before it is linked, so an object can be cloned under itself without the
  // copy taking in its own nodes.
  uint32_t i = CopySubtree(original.index);
  nodes_[i].name += "(Clone)";
  if (parent.IsNull()) {
    roots_.push_back(i);
  } else {
    nodes_[i].parent = parent.index;
    nodes_[parent.index].children.push_back(i);
  }
  return RefOf(i);
}

void SceneGraph::Kill(uint32_t i) {
  // Children and owned objects first; their lists are taken out so the
  // recursion never walks a list it is changing.
  std::vector<uint32_t> kids = std::move(nodes_[i].children);
  std::vector<uint32_t> owned = std::move(nodes_[i].owned);
  for (uint32_t c : kids) Kill(c);
  for (uint32_t c : owned) Kill(c);
  Node& n = nodes_[i];
  n.comps.Clear();
  n.alive = false;
  n.children.clear();
  n.owned.clear();
  n.name.clear();
  // Makes refs to the dead object differ from refs to whatever takes the slot next. Generation 0
  // is skipped when the counter wraps.
  if (++n.gen == 0) n.gen = 1;
  free_.push_back(i);
  --live_;
}

void SceneGraph::Destroy(ObjRef r) {
  if (!Slot(r)) return;
  // Kill does not unlink the top node, so without this the former parent, owner or root list would
  // keep the index of a dead slot. Nodes further down need no unlinking, as their parents die too.
  Detach(r.index);
  Kill(r.index);
  if (!guideObj_.IsNull() && !IsAlive(guideObj_)) {  // a captured descendant died too
    guideObj_ = {};
    guideFn_ = nullptr;
  }
}

// The destruction itself is left to Step. A delay of 0 or less falls due the next time Step goes
// through the list, which is still the same Step when this is called from a tween's finish
// callback.
void SceneGraph::DestroyAfter(ObjRef r, double seconds) {
  if (!Slot(r)) return;
  delayed_.emplace_back(r, time_ + std::max(0.0, seconds));
}

bool SceneGraph::SetActive(ObjRef r, bool active) {
  Node* n = Slot(r);
  if (!n) return false;
  n->active = active;
  return true;
}

std::optional<bool> SceneGraph::ActiveSelf(ObjRef r) const {
  const Node* n = Slot(r);
  if (!n) return std::nullopt;
  return n->active;
}

// An inactive or detached node anywhere from the object up to its root gives false, so nothing
// below a detached object counts as active.
bool SceneGraph::ActiveInHierarchy(ObjRef r) const {
  if (!Slot(r)) return false;
  for (uint32_t i = r.index; i; i = nodes_[i].parent) {
    const Node& n = nodes_[i];
    if (!n.active || n.detached) return false;
  }
  return true;
}

std::optional<Vec3> SceneGraph::LocalPosition(ObjRef r) const {
  const Node* n = Slot(r);
  return n ? std::optional<Vec3>(n->pos) : std::nullopt;
}
std::optional<Vec3> SceneGraph::LocalScale(ObjRef r) const {
  const Node* n = Slot(r);
  return n ? std::optional<Vec3>(n->scale) : std::nullopt;
}
std::optional<Vec3> SceneGraph::LocalRotation(ObjRef r) const {
  const Node* n = Slot(r);
  return n ? std::optional<Vec3>(n->rot) : std::nullopt;
}
bool SceneGraph::SetLocalPosition(ObjRef r, Vec3 v) {
  Node* n = Slot(r);
  if (n) n->pos = v;
  return n != nullptr;
}
bool SceneGraph::SetLocalScale(ObjRef r, Vec3 v) {
  Node* n = Slot(r);
  if (n) n->scale = v;
  return n != nullptr;
}
bool SceneGraph::SetLocalRotation(ObjRef r, Vec3 v) {
  Node* n = Slot(r);
  if (n) n->rot = v;
  return n != nullptr;
}

// Climbs from the object to its root, applying each ancestor's scale, then its z rotation, then
// its position. Under a parent at (100, 0) with scale 2, a local (10, 0) lands at (120, 0). The
// object's own scale and rotation have no effect on the result.
std::optional<Vec3> SceneGraph::WorldPosition(ObjRef r) const {
  const Node* n = Slot(r);
  if (!n) return std::nullopt;
  Vec3 p = n->pos;
  for (uint32_t a = n->parent; a; a = nodes_[a].parent) {
    const Node& an = nodes_[a];
    Vec3 s{p.x * an.scale.x, p.y * an.scale.y, p.z * an.scale.z};
    Vec3 t = RotateZ(s, an.rot.z);
    p = Vec3{an.pos.x + t.x, an.pos.y + t.y, an.pos.z + t.z};
  }
  return p;
}

// Undoes WorldPosition from the root down: for each ancestor it subtracts the position, turns
// back, then divides by the scale. Under a parent at (100, 0) with scale 2, a world (120, 0) gives
// a local (10, 0).
bool SceneGraph::SetWorldPosition(ObjRef r, Vec3 w) {
  Node* n = Slot(r);
  if (!n) return false;
  std::vector<uint32_t> chain;  // immediate parent first
  for (uint32_t a = n->parent; a; a = nodes_[a].parent) chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& an = nodes_[*it];
    // A zero scale cannot be undone. The object keeps its old position, as n->pos is written after
    // the loop.
    if (an.scale.x == 0 || an.scale.y == 0 || an.scale.z == 0) return false;
    Vec3 d = RotateZ(Vec3{w.x - an.pos.x, w.y - an.pos.y, w.z - an.pos.z}, -an.rot.z);
    w = Vec3{d.x / an.scale.x, d.y / an.scale.y, d.z / an.scale.z};
  }
  n->pos = w;
  return true;
}

// ---- components ----

Tween* SceneGraph::GetTween(ObjRef r, TweenKind k) const {
  const Node* n = Slot(r);
  return n ? n->comps.tweens[static_cast<size_t>(k)].get() : nullptr;
}

// The serial ties a registry entry to one particular Tween. If that tween is removed and another
// of its kind added to the same object, the earlier entry no longer matches and Step drops it.
void SceneGraph::RegisterTween(ObjRef r, Tween& t) {
  t.serial = ++tweenSerial_;
  tweens_.push_back(TweenEntry{r, t.kind, t.serial});
}

// An object has at most one tween of a kind: a second call returns the existing one with its
// settings and registers nothing.
Tween* SceneGraph::AddTween(ObjRef r, TweenKind k) {
  Node* n = Slot(r);
  if (!n) return nullptr;
  auto& slot = n->comps.tweens[static_cast<size_t>(k)];
  if (!slot) {
    slot = std::make_unique<Tween>();
    slot->kind = k;
    RegisterTween(r, *slot);
  }
  return slot.get();
}

// Replaces the whole component set. Entries for the object's former tweens go stale, and the
// arriving tweens are registered under new serials.
bool SceneGraph::AdoptComponents(ObjRef r, Components comps) {
  Node* n = Slot(r);
  if (!n) return false;
  n->comps = std::move(comps);
  for (auto& t : n->comps.tweens)
    if (t) RegisterTween(r, *t);
  return true;
}

bool SceneGraph::RemoveTween(ObjRef r, TweenKind k) {
  Node* n = Slot(r);
  if (!n || !n->comps.tweens[static_cast<size_t>(k)]) return false;
  n->comps.tweens[static_cast<size_t>(k)].reset();  // its registry entry goes stale
  return true;
}

bool SceneGraph::AddComponent(ObjRef r, ComponentKind k) {
  if (!Slot(r)) return false;
  // Tweens go through AddTween because they need a registry entry as well as a component.
  if (auto tk = TweenKindOf(k)) return AddTween(r, *tk) != nullptr;
  switch (k) {
    case ComponentKind::Label: Add<Label>(r); break;
    case ComponentKind::Sprite: Add<Sprite>(r); break;
    case ComponentKind::Grid: Add<Grid>(r); break;
    case ComponentKind::Table: Add<Table>(r); break;
    case ComponentKind::PanelLayer: Add<PanelLayer>(r); break;
    case ComponentKind::ScrollView: Add<ScrollView>(r); break;
    case ComponentKind::TextInput: Add<TextInput>(r); break;
    case ComponentKind::Toggle: Add<Toggle>(r); break;
    case ComponentKind::Slider: Add<Slider>(r); break;
    case ComponentKind::PushButton: Add<PushButton>(r); break;
    case ComponentKind::Collider: Add<Collider>(r); break;
    case ComponentKind::ClickSound: Add<ClickSound>(r); break;
    case ComponentKind::RenderOrder: Add<RenderOrder>(r); break;
    case ComponentKind::SkeletalAnimation: Add<SkeletalAnimation>(r); break;
    case ComponentKind::AudioPlayer: Add<AudioPlayer>(r); break;
    case ComponentKind::WrapContent: Add<WrapContent>(r); break;
    default: return false;
  }
  return true;
}

// Follows the same list of kinds as AddComponent. A kind added there has to be added here too, or
// it is reported as absent.
bool SceneGraph::HasComponent(ObjRef r, ComponentKind k) const {
  if (!Slot(r)) return false;
  if (auto tk = TweenKindOf(k)) return GetTween(r, *tk) != nullptr;
  switch (k) {
    case ComponentKind::Label: return Get<Label>(r);
    case ComponentKind::Sprite: return Get<Sprite>(r);
    case ComponentKind::Grid: return Get<Grid>(r);
    case ComponentKind::Table: return Get<Table>(r);
    case ComponentKind::PanelLayer: return Get<PanelLayer>(r);
    case ComponentKind::ScrollView: return Get<ScrollView>(r);
    case ComponentKind::TextInput: return Get<TextInput>(r);
    case ComponentKind::Toggle: return Get<Toggle>(r);
    case ComponentKind::Slider: return Get<Slider>(r);
    case ComponentKind::PushButton: return Get<PushButton>(r);
    case ComponentKind::Collider: return Get<Collider>(r);
    case ComponentKind::ClickSound: return Get<ClickSound>(r);
    case ComponentKind::RenderOrder: return Get<RenderOrder>(r);
    case ComponentKind::SkeletalAnimation: return Get<SkeletalAnimation>(r);
    case ComponentKind::AudioPlayer: return Get<AudioPlayer>(r);
    case ComponentKind::WrapContent: return Get<WrapContent>(r);
    default: return false;
  }
}

// ---- tweens ----

void SceneGraph::Apply(ObjRef r, const Tween& t) {
  Node* n = Slot(r);
  if (!n) return;
  double f = t.factor;
  switch (t.kind) {
    case TweenKind::Position: n->pos = Lerp(t.from, t.to, f); break;
    case TweenKind::Scale: n->scale = Lerp(t.from, t.to, f); break;
    case TweenKind::Rotation: n->rot = Lerp(t.from, t.to, f); break;
    // Alpha reaches whichever of sprite, label and panel layer the object has. Color, below,
    // leaves the panel layer alone but overwrites the alpha of the other two.
    case TweenKind::Alpha: {
      double a = Lerp(t.fromAlpha, t.toAlpha, f);
      if (auto* s = n->comps.Get<Sprite>()) s->color.a = a;
      if (auto* l = n->comps.Get<Label>()) l->color.a = a;
      if (auto* p = n->comps.Get<PanelLayer>()) p->alpha = a;
      break;
    }
    case TweenKind::Color: {
      Color c = Lerp(t.fromColor, t.toColor, f);
      if (auto* s = n->comps.Get<Sprite>()) s->color = c;
      if (auto* l = n->comps.Get<Label>()) l->color = c;
      break;
    }
  }
}

// Leaves the factor alone, so a tween caught halfway goes on from there. A Once tween already at
// factor 1 therefore ends as soon as its delay is over; call ResetToBeginning after this to play
// it in full.
bool SceneGraph::PlayForward(ObjRef r, TweenKind k) {
  Tween* t = GetTween(r, k);
  if (!t) return false;
  t->direction = 1;
  t->enabled = true;
  t->delayStarted = false;
  return true;
}

bool SceneGraph::PlayReverse(ObjRef r, TweenKind k) {
  Tween* t = GetTween(r, k);
  if (!t) return false;
  t->direction = -1;
  t->enabled = true;
  t->delayStarted = false;
  return true;
}

// The beginning depends on the direction, factor 0 going forward and 1 in reverse, so the
// direction has to be set first. The start value is written to the object at once, but the tween
// is not enabled here.
bool SceneGraph::ResetToBeginning(ObjRef r, TweenKind k) {
  Tween* t = GetTween(r, k);
  if (!t) return false;
  t->factor = t->direction > 0 ? 0 : 1;
  t->delayStarted = false;
  Apply(r, *t);
  return true;
}

// Writes the value for the current factor without advancing time, so edited end values show before
// the next Step.
bool SceneGraph::SampleTween(ObjRef r, TweenKind k) {
  Tween* t = GetTween(r, k);
  if (!t) return false;
  Apply(r, *t);
  return true;
}

void SceneGraph::Step(double dt) {
  // A negative or NaN step counts as 0, so time_ cannot run backwards.
  if (!(dt > 0)) dt = 0;
  time_ += dt;
  // Entries added by callbacks during this step wait for the next one.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied because a callback may add tweens and so move the vector's storage. The tween is
    // looked up anew for each entry, as an earlier callback may have removed it.
    TweenEntry e = tweens_[i];
    Tween* t = GetTween(e.obj, e.kind);
    if (!t || t->serial != e.serial || !t->enabled) continue;
    Advance a = AdvanceTween(*t, dt);
    if (a == Advance::Waiting) continue;
    Apply(e.obj, *t);
    if (a == Advance::Finished) {
      // Disabled before the callbacks run, so that one which calls PlayForward or PlayReverse is
      // not undone afterwards.
      t->enabled = false;
      auto callbacks = t->onFinished;  // a callback may destroy the tween's object
      for (auto& cb : callbacks)
        if (cb) cb(e.obj);
    }
  }
  // Stale entries are removed after the loop, as erasing inside it would shift the indices still
  // to be visited.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [this](const TweenEntry& e) {
                                 Tween* t = GetTween(e.obj, e.kind);
                                 return !t || t->serial != e.serial;
                               }),
                tweens_.end());

  if (!delayed_.empty()) {
    // Due objects are gathered first and destroyed once the list is settled. Destroying one may
    // take another with it, which is harmless since Destroy ignores a dead ref.
    std::vector<ObjRef> due;
    auto keep = std::remove_if(delayed_.begin(), delayed_.end(), [&](const auto& d) {
      if (!IsAlive(d.first)) return true;
      // The small margin absorbs rounding in the summed time, which could otherwise hold an object
      // back for one more step.
      if (d.second <= time_ + 1e-9) {
        due.push_back(d.first);
        return true;
      }
      return false;
    });
    delayed_.erase(keep, delayed_.end());
    for (ObjRef r : due) Destroy(r);
  }
}

// ---- layout ----

bool SceneGraph::Reposition(ObjRef r) {
  Node* n = Slot(r);
  if (!n) return false;
  // The Grid takes precedence: on an object with both components the Table is not laid out.
  if (Grid* g = n->comps.Get<Grid>()) {
    ++g->repositionCount;
    int k = 0;
    for (uint32_t c : n->children) {
      Node& cn = nodes_[c];
      // Skipped children do not advance k, so the others close up without a gap.
      if (g->hideInactive && !cn.active) continue;
      int line = g->maxPerLine > 0 ? k / g->maxPerLine : 0;
      int inLine = g->maxPerLine > 0 ? k % g->maxPerLine : k;
      if (g->arrangement == GridArrangement::Horizontal) {
        cn.pos.x = inLine * g->cellWidth;
        cn.pos.y = -line * g->cellHeight;
      } else {
        cn.pos.x = line * g->cellWidth;
        cn.pos.y = -inLine * g->cellHeight;
      }
      ++k;
    }
    return true;
  }
  if (Table* t = n->comps.Get<Table>()) {
    ++t->repositionCount;
    int cols = std::max(1, t->columns);
    std::vector<uint32_t> shown;
    std::vector<std::pair<double, double>> sizes;  // each shown row's, measured once
    double cellW = 0;
    auto sizeOf = [this](uint32_t c) {
      const Components& cc = nodes_[c].comps;
      std::pair<double, double> size{0.0, 0.0};
      // The sprite's size is preferred to the collider's; with neither, the labels alone decide.
      if (auto* s = cc.Get<Sprite>()) size = {s->width, s->height};
      else if (auto* b = cc.Get<Collider>()) size = {b->sizeX, b->sizeY};
      // Text grows a row: as far right of and below the row's position as
      // its labels (its own and those of what it holds) reach.
      const auto [right, down] = LabelReach(c);
      return std::pair{std::max(size.first, right), std::max(size.second, down)};
    };
    for (uint32_t c : n->children)
      if (!t->hideInactive || nodes_[c].active) {
        shown.push_back(c);
        sizes.push_back(sizeOf(c));
        cellW = std::max(cellW, sizes.back().first);
      }
    double y = 0;
    for (size_t row = 0; row * cols < shown.size(); ++row) {
      double rowH = 0;
      for (size_t col = 0; col < static_cast<size_t>(cols) && row * cols + col < shown.size(); ++col) {
        const size_t k = row * cols + col;
        Node& cn = nodes_[shown[k]];
        // Columns share the width of the widest child, while a row is as high as its tallest. With
        // cellW 100 and paddingX 5, columns start at x = 5 and 115; after a first row 40 high with
        // paddingY 5, the next is at y = -55.
        cn.pos.x = t->paddingX + col * (cellW + 2 * t->paddingX);
        cn.pos.y = -(y + t->paddingY);
        rowH = std::max(rowH, sizes[k].second);
      }
      y += rowH + 2 * t->paddingY;
    }
    return true;
  }
  return false;
}

// Walks the row and its active descendants with an explicit stack, carrying position and scale
// relative to the row, and returns how far enabled labels extend to the right and downward.
// Neither value falls below 0.
std::pair<double, double> SceneGraph::LabelReach(uint32_t row) const {
  struct At {
    uint32_t node;
    double x, y, sx, sy;
  };
  double right = 0, down = 0;
  std::vector<At> todo{{row, 0, 0, 1, 1}};
  while (!todo.empty()) {
    const At a = todo.back();
    todo.pop_back();
    const Node& n = nodes_[a.node];
    if (const Label* l = n.comps.Get<Label>(); l && l->enabled) {
      const Box b = LabelBox(*l);
      // A label whose box has no height is passed over, so it does not widen the row either.
      if (b.y1 - b.y0 > 0) {
        // Both edges are tried because a negative scale swaps them.
        right = std::max({right, a.x + b.x0 * a.sx, a.x + b.x1 * a.sx});
        down = std::max({down, -(a.y + b.y0 * a.sy), -(a.y + b.y1 * a.sy)});
      }
    }
    for (uint32_t c : n.children) {
      const Node& cn = nodes_[c];
      if (!cn.active) continue;
      todo.push_back({c, a.x + cn.pos.x * a.sx, a.y + cn.pos.y * a.sy, a.sx * cn.scale.x, a.sy * cn.scale.y});
    }
  }
  return {right, down};
}

// Lists r itself too if it has the layer, then its descendants, parents before their children.
// Inactive objects are included.
std::vector<ObjRef> SceneGraph::PanelLayerObjectsInChildren(ObjRef r) const {
  std::vector<ObjRef> out;
  if (!Slot(r)) return out;
  std::vector<uint32_t> stack{r.index};
  while (!stack.empty()) {
    uint32_t i = stack.back();
    stack.pop_back();
    if (nodes_[i].comps.Get<PanelLayer>()) out.push_back(RefOf(i));
    const auto& kids = nodes_[i].children;
    // Pushed in reverse so that siblings come off the stack in child order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// The pointers refer to components held by the scene, so use them before those objects are
// destroyed.
std::vector<PanelLayer*> SceneGraph::GetPanelLayersInChildren(ObjRef r) const {
  std::vector<PanelLayer*> out;
  for (ObjRef o : PanelLayerObjectsInChildren(r)) out.push_back(Get<PanelLayer>(o));
  return out;
}

// ---- guide capture ----

void SceneGraph::SetGuideCapture(ObjRef obj, std::function<void(ObjRef)> handler) {
  // A dead object leaves the earlier capture in place.
  if (!Slot(obj)) return;
  guideObj_ = obj;
  guideFn_ = std::move(handler);
}

void SceneGraph::ClearGuideCapture(ObjRef obj) {
  // A late removal for an object that has since been replaced must not drop the newer capture.
  if (obj != guideObj_) return;
  guideObj_ = {};
  guideFn_ = nullptr;
}

// ---- loader bookkeeping ----

uint32_t SceneGraph::PackTag(ObjRef r) const {
  const Node* n = Slot(r);
  return n ? n->packTag : 0;
}

// Marks the object and what hangs below it at this moment; children attached later keep their own
// tag.
bool SceneGraph::SetPackTag(ObjRef r, uint32_t tag) {
  Node* n = Slot(r);
  if (!n) return false;
  std::vector<uint32_t> stack{r.index};
  while (!stack.empty()) {
    uint32_t i = stack.back();
    stack.pop_back();
    nodes_[i].packTag = tag;
    stack.insert(stack.end(), nodes_[i].children.begin(), nodes_[i].children.end());
  }
  return true;
}

// Scans the slots rather than the tree, so detached objects are found too. Results come in slot
// order, which need not be creation order because slots are reused.
std::vector<ObjRef> SceneGraph::ObjectsWithPackTag(uint32_t tag) const {
  std::vector<ObjRef> out;
  for (uint32_t i = 1; i < nodes_.size(); ++i)
    if (nodes_[i].alive && nodes_[i].packTag == tag) out.push_back(RefOf(i));
  return out;
}

// Includes inactive and detached objects, which a walk down from Roots would not fully cover.
std::vector<ObjRef> SceneGraph::LiveObjects() const {
  std::vector<ObjRef> out;
  for (uint32_t i = 1; i < nodes_.size(); ++i)
    if (nodes_[i].alive) out.push_back(RefOf(i));
  return out;
}

}  // namespace host
