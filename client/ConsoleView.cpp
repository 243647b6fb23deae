/*
 * Turns the live scene into indented text a person can read, and turns what that person types back
 * into scene objects. Render walks the given panels through Walk and Button, and on the way fills
 * the numbered targets, the list of shown texts, the drawn panels and a hit map. Target, Shows,
 * FrontToBack and Resolve read that state later, so their answers belong to the last Render and
 * not to the scene as it has since become. The small predicates decide what counts as visible,
 * pressable, locked or marked.
 */
#include "client/ConsoleView.h"

#include <algorithm>
#include <charconv>

namespace client {

namespace {
bool IsServiceObject(std::string_view name) {
  return name == "Camera" || name == "BackAudio" || name == "OtherAudio" || name == "Container";
}
// The length test has to come first: the sizes are unsigned, so a name shorter than the tail would
// wrap the subtraction to a huge offset and substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
// One '*' per character, so a person sees how much was typed and nothing else.
std::string Masked(std::string_view value) {
  // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted, so a two-byte "é"
  // gives one star, not two.
  std::string out;
  for (unsigned char c : value)
    if ((c & 0xC0) != 0x80) out += '*';
  return out;
}
bool IsRed(const host::Color& c) { return c.r >= 0.7 && c.g <= 0.4 && c.b <= 0.4; }
bool IsIconName(std::string_view name) { return name.find("Icon") != std::string_view::npos; }
}  // namespace

// The label's own colour is checked first, then each tag in its text. One red tag marks the whole
// label, even when it colours a single word.
std::string ConsoleView::RedMark(host::ObjRef label) const {
  const host::Label* l = host_.scene.Get<host::Label>(label);
  if (!l) return {};
  if (IsRed(l->color)) return " (red)";
  // A colour tag in the text: "[e83c1a]".
  const std::string& t = l->text;
  // The tag needs its closing bracket exactly seven places after the opening one. In "[e83c1a]5"
  // the bracket is at 0 and 7, and the six digits between give red about 0.91, green 0.24 and blue
  // 0.10, which passes IsRed. Any other bracketed text is stepped over.
  for (size_t i = t.find('['); i != std::string::npos && i + 7 < t.size(); i = t.find('[', i + 1))
    if (t[i + 7] == ']')
      if (auto c = host::ParseHexColor(std::string_view(t).substr(i + 1, 6)); c && IsRed(*c)) return " (red)";
  return {};
}

// Gives three kinds of answer: "" when this is no item cell, "empty" when it has an icon that
// shows nothing, and otherwise the name iconNames_ finds for the sprite. Button relies on "" to
// fall back to the plain caption.
std::string ConsoleView::CellContent(host::ObjRef obj) const {
  // The first icon in the cell (the cell's own sprite when it is named as one).
  const auto& scene = host_.scene;
  host::ObjRef icon;
  std::vector<host::ObjRef> todo{obj};
  while (!todo.empty() && icon.IsNull()) {
    host::ObjRef o = todo.back();
    todo.pop_back();
    if (IsIconName(scene.GetName(o).value_or("")) && scene.Get<host::Sprite>(o)) icon = o;
    auto kids = scene.Children(o);
    // Children go on the stack in reverse, so the first child is popped first and the search runs
    // in scene order, depth first. The search ends at the first icon even if that one is hidden.
    todo.insert(todo.end(), kids.rbegin(), kids.rend());
  }
  if (icon.IsNull()) return {};
  const host::Sprite* s = scene.Get<host::Sprite>(icon);
  if (!scene.ActiveInHierarchy(icon) || !s->enabled || s->spriteName.empty() || s->color.a <= 0.01) return "empty";
  // A sprite that names nothing (a frame, a portrait of the screen) is no cell.
  return iconNames_ ? iconNames_(s->spriteName) : std::string();
}

std::vector<host::ObjRef> ConsoleView::DefaultPanels() const {
  std::vector<host::ObjRef> out;
  auto& scene = host_.scene;
  host::ObjRef root = scene.Find("UIRoot");
  for (host::ObjRef c : scene.ChildrenView(root))
    if (!IsServiceObject(scene.GetName(c).value_or(""))) out.push_back(c);
  // Container is left out above as a holder, and its children are listed here as panels of their
  // own. Coming last, they win over the root's panels in FrontToBack when depths are equal.
  for (host::ObjRef c : scene.ChildrenView(scene.Find("UIRoot/Container"))) out.push_back(c);
  return out;
}

std::string ConsoleView::LabelText(host::ObjRef obj) const {
  const auto& scene = host_.scene;
  const host::Label* l = scene.Get<host::Label>(obj);
  // A label faded out (a tip at the end of its time) is no longer read.
  if (!l || !l->enabled || l->color.a <= 0.01 || !scene.ActiveInHierarchy(obj)) return {};
  return host::PlainText(l->text);
}

// Returns the label object along with its text, so that Button can check its colour and keep Walk
// from printing it a second time.
ConsoleView::Caption ConsoleView::CaptionOf(host::ObjRef obj) const {
  // A button reads as the first visible label inside it (or its own).
  auto& scene = host_.scene;
  if (std::string t = LabelText(obj); !t.empty()) return {t, obj};
  for (host::ObjRef c : scene.ChildrenView(obj)) {
    // A child with a collider is a widget of its own; taking its text would caption the outer
    // button with the inner one's label.
    if (!scene.ActiveInHierarchy(c) || scene.Get<host::Collider>(c)) continue;
    Caption inner = CaptionOf(c);
    if (!inner.text.empty()) return inner;
  }
  return {};
}

bool ConsoleView::LitPoint(host::ObjRef obj) const {
  // Red points: "RedPoint" lit by its image, "Point" by being shown.
  const auto& scene = host_.scene;
  if (!EndsWith(scene.GetName(obj).value_or(""), "Point") || !scene.ActiveInHierarchy(obj)) return false;
  const host::Sprite* s = scene.Get<host::Sprite>(obj);
  return s && s->enabled && !s->spriteName.empty() && s->color.a > 0.01;
}

// Does not look below children that have a collider: a point in there belongs to that inner
// widget, which gets its own mark.
bool ConsoleView::HasLitPoint(host::ObjRef obj) const {
  for (host::ObjRef c : host_.scene.ChildrenView(obj))
    if (LitPoint(c) || (!host_.scene.Get<host::Collider>(c) && HasLitPoint(c))) return true;
  return false;
}

bool ConsoleView::Locked(host::ObjRef obj) const {
  const auto& scene = host_.scene;
  const host::Collider* c = scene.Get<host::Collider>(obj);
  const host::PushButton* b = scene.Get<host::PushButton>(obj);
  if ((c && !c->enabled) || (b && !b->enabled)) return true;
  // A lock image shown on the button.
  for (host::ObjRef k : scene.ChildrenView(obj)) {
    if (!scene.ActiveInHierarchy(k)) continue;
    const host::Sprite* s = scene.Get<host::Sprite>(k);
    if (s && s->enabled && s->spriteName.find("Lock") != std::string::npos) return true;
  }
  return false;
}

// Being clickable is not enough: something must also respond, be it a click or press handler, a
// toggle, or the guide having captured this object.
bool ConsoleView::Usable(host::ObjRef obj) const {
  const auto& scene = host_.scene;
  if (!host_.input.IsClickable(obj)) return false;
  const host::EventListener* l = scene.Get<host::EventListener>(obj);
  return (l && (l->onClick || l->onPress)) || scene.Get<host::Toggle>(obj) || scene.GuideCaptured() == obj;
}

void ConsoleView::Button(host::ObjRef obj, int depth, std::string& out) {
  auto& scene = host_.scene;
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string name = scene.GetName(obj).value_or("");
  Caption cap = CaptionOf(obj);
  std::string line = indent;
  if (Usable(obj)) {
    // The object is added before the size is read, so the first number is 1, as Target expects.
    targets_.push_back(obj);
    line += "[" + std::to_string(targets_.size()) + "] ";
  } else {
    line += "- ";
  }
  line += name;
  // An item cell reads as what it holds, with its count when it shows one.
  const std::string content = CellContent(obj);
  // A caption made up of count characters joins the content: "12/50" on a cell holding "Sword"
  // reads "Sword 12/50". A caption with other words in it, such as "Upgrade", is the button's real
  // name and replaces the content.
  if (!content.empty() && (cap.text.empty() || cap.text.find_first_not_of("0123456789,.x×/KMk万亿") == std::string::npos)) {
    line += ": " + content + (cap.text.empty() ? "" : " " + cap.text);
    shown_.push_back(content);
    if (!cap.text.empty()) shown_.push_back(cap.text);
  } else if (!cap.text.empty()) {
    line += ": " + cap.text + RedMark(cap.label);
    shown_.push_back(cap.text);
  }
  if (const auto* t = scene.Get<host::Toggle>(obj)) line += t->value ? " (on)" : " (off)";
  if (HasLitPoint(obj)) line += " (!)";
  if (Locked(obj)) line += " (locked)";
  if (Usable(obj)) line += Reach(obj);
  out += line + "\n";
  // The caption's label is passed as the one to skip, since its text already stands on the
  // button's line. Lit points directly below are left out because "(!)" covers them.
  for (host::ObjRef c : scene.ChildrenView(obj))
    if (!LitPoint(c)) Walk(c, depth + 1, out, cap.label);
}

// Prints one object and what lies below it. Text inputs and buttons take over their whole subtree
// and return early; everything else adds its own lines, if any, and then recurses.
void ConsoleView::Walk(host::ObjRef obj, int depth, std::string& out, host::ObjRef skip) {
  auto& scene = host_.scene;
  if (!scene.ActiveInHierarchy(obj)) return;
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string name = scene.GetName(obj).value_or("");
  if (auto* in = scene.Get<host::TextInput>(obj)) {
    std::string hint;
    for (host::ObjRef c : scene.ChildrenView(obj))
      if (hint.empty()) hint = CaptionOf(c).text;
    std::string line = indent;
    if (host_.input.IsClickable(obj)) {
      targets_.push_back(obj);
      line += "[" + std::to_string(targets_.size()) + "] ";
    } else {
      line += "- ";
    }
    // Only the hint goes into shown_, so Shows does not find what was typed into the field.
    line += name + (hint.empty() ? "" : " (" + hint + ")") + " = \"" + (in->password ? Masked(in->value) : in->value) + "\"";
    if (!hint.empty()) shown_.push_back(hint);
    if (host_.input.IsClickable(obj)) line += Reach(obj);
    out += line + "\n";
    return;
  }
  // A collider without a handler or a lock, such as a plain blocker, is treated as a holder and
  // its children are walked as usual.
  if (scene.Get<host::Collider>(obj) && (Usable(obj) || (Locked(obj) && (scene.Get<host::PushButton>(obj) ||
                                                                         scene.Get<host::EventListener>(obj))))) {
    Button(obj, depth, out);
    return;
  }
  const size_t before = out.size();
  if (obj != skip) {
    if (std::string t = LabelText(obj); !t.empty()) {
      // A label reads with its widget name; a bare "Label" with its holder's.
      std::string shownName = name == "Label" ? scene.GetName(scene.Parent(obj)).value_or(name) : name;
      // A text of several lines keeps its later lines under its first.
      std::string text = t;
      const std::string under = "\n" + indent + std::string(shownName.size() + 2, ' ');
      // The search resumes after the inserted text, which itself starts with a line break;
      // resuming at the same place would find that break again and never end. For a widget named
      // "Tip" the later lines are indented five more spaces, the width of "Tip: ".
      for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + under.size()))
        text.replace(at, 1, under);
      out += indent + shownName + ": " + text + RedMark(obj) + "\n";
      // The text is kept without the added indent, so Shows can match across its original line
      // breaks.
      shown_.push_back(t);
    }
  }
  if (LitPoint(obj)) out += indent + name + " (!)\n";
  if (scene.Get<host::ScrollView>(obj)) {
    if (auto e = host_.scrolls.Measure(obj)) {
      const bool across = e->axis == host::ScrollAxis::Horizontal;
      std::string rows = name + ": " + std::to_string(e->RowsBefore()) + (across ? " columns left, " : " rows above, ") +
                         std::to_string(e->RowsAfter()) + (across ? " right" : " below");
      out += indent + rows + "\n";
      shown_.push_back(std::move(rows));
    }
  }
  // Adding 0.5 before the cast rounds to the nearest whole percent: 0.756 gives 76.1 and prints
  // 76%.
  if (const auto* sl = scene.Get<host::Slider>(obj))
    out += indent + name + ": " + std::to_string(static_cast<int>(sl->value * 100 + 0.5)) + "%\n";
  if (const auto* a = scene.Get<host::SkeletalAnimation>(obj); a && !a->model.empty()) {
    std::string line = indent + name + ": model " + a->model;
    if (const auto* play = a->Current()) line += ", " + play->name;
    out += line + "\n";
  }
  // Holders that show nothing themselves (anchors, backgrounds) add no indent.
  const int inner = out.size() > before ? depth + 1 : depth;
  for (host::ObjRef c : scene.ChildrenView(obj)) Walk(c, inner, out, skip);
}

// Uses the hit map taken at the start of Render, so all marks in one drawing describe the same
// moment.
std::string ConsoleView::Reach(host::ObjRef obj) const {
  const host::HitMap::Reach r = hits_.ReachOf(obj);
  if (r.outOfView) return " (out of view)";
  if (!r.top.IsNull() && r.top != obj) return " (covered by " + host_.scene.GetName(r.top).value_or("?") + ")";
  return {};
}

std::string ConsoleView::Render(const std::vector<host::ObjRef>& panels) {
  // Both lists start afresh, so a number from an earlier drawing may now mean another widget.
  targets_.clear();
  shown_.clear();
  hits_ = host_.input.Map();
  // Hidden panels are remembered too, which lets Resolve still find objects inside them.
  drawn_ = panels;
  std::string out;
  for (host::ObjRef p : panels) {
    std::string name = host_.scene.GetName(p).value_or("?");
    if (!host_.scene.ActiveInHierarchy(p)) {
      out += "-- " + name + " (hidden)\n";
      continue;
    }
    out += "== " + name + "\n";
    for (host::ObjRef c : host_.scene.ChildrenView(p)) Walk(c, 1, out, {});
  }
  if (panels.empty()) out += "(no screen)\n";
  return out;
}

// Matches a part of one entry, with case. A cell's content and its count are separate entries, so
// a text spanning both is not found.
bool ConsoleView::Shows(std::string_view text) const {
  return std::any_of(shown_.begin(), shown_.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

host::ObjRef ConsoleView::Target(int n) const {
  // Zero, negative and too large numbers give a null reference; testing n < 1 first keeps the cast
  // from turning a negative into a huge index.
  if (n < 1 || static_cast<size_t>(n) > targets_.size()) return {};
  return targets_[static_cast<size_t>(n) - 1];
}

std::vector<host::ObjRef> ConsoleView::FrontToBack() const {
  // Visible panels first, the highest draw depth first; among equals the
  // one drawn later (later in screen order) is in front.
  const auto& scene = host_.scene;
  auto depth = [&](host::ObjRef p) {
    const host::PanelLayer* l = scene.Get<host::PanelLayer>(p);
    return l ? l->depth : 0;
  };
  std::vector<std::pair<host::ObjRef, size_t>> order;
  // Panels destroyed since the drawing are dropped, while the index kept with each of the others
  // still records its drawing order.
  for (size_t i = 0; i < drawn_.size(); ++i)
    if (scene.IsAlive(drawn_[i])) order.emplace_back(drawn_[i], i);
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    bool va = scene.ActiveInHierarchy(a.first), vb = scene.ActiveInHierarchy(b.first);
    if (va != vb) return va;
    // A panel without a PanelLayer counts as depth 0. Visible panels drawn with depths 5, 0, 5
    // come out as third, first, second.
    if (depth(a.first) != depth(b.first)) return depth(a.first) > depth(b.first);
    return a.second > b.second;
  });
  std::vector<host::ObjRef> out;
  for (const auto& [p, i] : order) out.push_back(p);
  return out;
}

// Accepts a number from the drawing, a path, or a bare name. Visible matches win over hidden ones,
// and a hidden one is returned only when no visible match turns up.
host::ObjRef ConsoleView::Resolve(std::string_view what) const {
  int n = 0;
  auto r = std::from_chars(what.data(), what.data() + what.size(), n);
  // The whole text must be a number: "3" is the third target, while "3rd" is looked up as a name.
  // A number out of range gives null and is not tried as a name.
  if (r.ec == std::errc() && r.ptr == what.data() + what.size()) return Target(n);
  const auto& scene = host_.scene;
  // The first object named `name` below `from`, depth first; a visible one
  // before a hidden one.
  auto byName = [&](host::ObjRef from, std::string_view name) {
    host::ObjRef hidden;
    std::vector<host::ObjRef> todo{from};
    while (!todo.empty()) {
      host::ObjRef o = todo.back();
      todo.pop_back();
      if (o != from && scene.GetName(o).value_or("") == name) {
        if (scene.ActiveInHierarchy(o)) return o;
        if (hidden.IsNull()) hidden = o;
      }
      auto kids = scene.Children(o);
      todo.insert(todo.end(), kids.rbegin(), kids.rend());
    }
    return hidden;
  };
  std::vector<host::ObjRef> panels = FrontToBack();
  host::ObjRef hidden;
  for (host::ObjRef p : panels) {
    host::ObjRef obj = scene.FindChild(p, what);
    // Only a text without a slash is searched for at any depth; a path has to match from the panel
    // down.
    if (obj.IsNull() && what.find('/') == std::string_view::npos) obj = byName(p, what);
    if (obj.IsNull()) continue;
    if (scene.ActiveInHierarchy(obj)) return obj;
    if (hidden.IsNull()) hidden = obj;
  }
  host::ObjRef obj = scene.Find(what);
  // The scene-wide lookup comes last. If it finds a hidden object, a hidden match from the panels
  // is preferred to it.
  if (!obj.IsNull() && (scene.ActiveInHierarchy(obj) || hidden.IsNull())) return obj;
  return hidden;
}

}  // namespace client
