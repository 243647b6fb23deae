#include "client/ConsoleView.h"

#include <charconv>

namespace client {

namespace {
bool IsServiceObject(std::string_view name) {
  return name == "Camera" || name == "BackAudio" || name == "OtherAudio" || name == "Container";
}
}  // namespace

std::vector<host::ObjRef> ConsoleView::DefaultPanels() const {
  std::vector<host::ObjRef> out;
  auto& scene = host_.scene;
  host::ObjRef root = scene.Find("UIRoot");
  for (host::ObjRef c : scene.Children(root))
    if (!IsServiceObject(scene.GetName(c).value_or(""))) out.push_back(c);
  for (host::ObjRef c : scene.Children(scene.Find("UIRoot/Container"))) out.push_back(c);
  return out;
}

std::string ConsoleView::Caption(host::ObjRef obj) const {
  // A button reads as the first visible label inside it.
  auto& scene = host_.scene;
  for (host::ObjRef c : scene.Children(obj)) {
    if (!scene.ActiveInHierarchy(c)) continue;
    if (auto* l = scene.Get<host::Label>(c)) {
      std::string t = host::PlainText(l->text);
      if (!t.empty()) return t;
    }
    std::string inner = Caption(c);
    if (!inner.empty()) return inner;
  }
  return {};
}

void ConsoleView::Walk(host::ObjRef obj, int depth, std::string& out) {
  auto& scene = host_.scene;
  if (!scene.ActiveInHierarchy(obj)) return;
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string name = scene.GetName(obj).value_or("");
  if (auto* in = scene.Get<host::TextInput>(obj)) {
    targets_.push_back(obj);
    out += indent + "[" + std::to_string(targets_.size()) + "] " + name + " = \"" + in->value + "\"\n";
    return;
  }
  if (host_.input.IsClickable(obj)) {
    targets_.push_back(obj);
    std::string cap = Caption(obj);
    out += indent + "[" + std::to_string(targets_.size()) + "] " + name + (cap.empty() ? "" : ": " + cap) + "\n";
    return;
  }
  if (auto* l = scene.Get<host::Label>(obj)) {
    std::string t = host::PlainText(l->text);
    if (!t.empty() && l->enabled) out += indent + t + "\n";
  }
  for (host::ObjRef c : scene.Children(obj)) Walk(c, depth + 1, out);
}

std::string ConsoleView::Render(const std::vector<host::ObjRef>& panels) {
  targets_.clear();
  drawn_ = panels;
  std::string out;
  for (host::ObjRef p : panels) {
    std::string name = host_.scene.GetName(p).value_or("?");
    if (!host_.scene.ActiveInHierarchy(p)) {
      out += "-- " + name + " (hidden)\n";
      continue;
    }
    out += "== " + name + "\n";
    for (host::ObjRef c : host_.scene.Children(p)) Walk(c, 1, out);
  }
  if (panels.empty()) out += "(no screen)\n";
  return out;
}

host::ObjRef ConsoleView::Target(int n) const {
  if (n < 1 || static_cast<size_t>(n) > targets_.size()) return {};
  return targets_[static_cast<size_t>(n) - 1];
}

host::ObjRef ConsoleView::Resolve(std::string_view what) const {
  int n = 0;
  auto r = std::from_chars(what.data(), what.data() + what.size(), n);
  if (r.ec == std::errc() && r.ptr == what.data() + what.size()) return Target(n);
  host::ObjRef obj = host_.scene.Find(what);
  if (!obj.IsNull()) return obj;
  for (host::ObjRef p : drawn_) {
    obj = host_.scene.FindChild(p, what);
    if (!obj.IsNull()) return obj;
  }
  return {};
}

}  // namespace client
