/*
 * Turns JSON panel files into cached templates, and templates into live object trees in a
 * SceneGraph. Get reads a screen's file on first use, runs it through Parse and keeps the result,
 * good or bad, in cache_; AddFromText fills the same cache from a text in memory. Parse checks the
 * whole document strictly, so an unknown field, a wrong type or a duplicate name rejects the whole
 * template. Build then copies a template into the scene, leaving the template unchanged so that
 * one can be built many times. Parse leaves the template's screen empty; Get and AddFromText set
 * it before caching, and Build names the root object after it.
 */
#include "host/scene/TemplateLibrary.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace host {

namespace {

using nlohmann::json;

// Screen names become file names: letters, digits and '_' only.
bool SafeScreenName(const std::string& s) {
  // The limits are 1 to 64 characters. Since '/' and '.' are refused as well, the path FilePath
  // makes from an accepted name is a file directly inside the panel folder.
  if (s.empty() || s.size() > 64) return false;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Reads one template; the first problem stops it and is kept with the node path.
class Parser {
 public:
  explicit Parser(std::string file) : file_(std::move(file)) {}

  // Empty until the first failure. Parse reads it only after ParseNode has returned false.
  std::string error;

  // Always returns false, so a check can record the problem and leave in one statement. Only the
  // first message is kept, because callers further up return false without calling Fail again.
  bool Fail(const std::string& node, const std::string& what) {
    if (error.empty()) error = "panel template " + file_ + ": node '" + node + "': " + what;
    return false;
  }

  // Fills out from j and recurses into the children. A field that is absent leaves the default in
  // out, and after a failure out may be half filled, so callers drop it. The path serves only for
  // messages, such as root/Title/Icon. The root has depth 0, so a node at depth kMaxDepth still
  // passes and its children do not.
  bool ParseNode(const json& j, const std::string& path, bool needName, TemplateNode& out, int depth = 0) {
    // Checked before going down: a file nested thousands of levels deep
    // would otherwise take this reader (and every later walk of the tree)
    // as deep into the stack.
    if (depth > TemplateLibrary::kMaxDepth)
      return Fail(path, "nested deeper than " + std::to_string(TemplateLibrary::kMaxDepth) + " levels");
    if (!j.is_object()) return Fail(path, "a node must be an object");
    // Unknown keys are refused up front, so a misspelt field is reported instead of being silently
    // ignored. A new node field has to be added to this list as well as read below.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key != "name" && key != "active" && key != "position" && key != "scale" && key != "rotation" &&
          key != "components" && key != "children")
        return Fail(path, "unknown field '" + key + "'");
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get_ref<const std::string&>().empty())
        return Fail(path, "'name' must be a non-empty text");
      out.name = it->get<std::string>();
      // The slash separates the steps of a node path, so a name holding one would make paths
      // ambiguous.
      if (out.name.find('/') != std::string::npos) return Fail(path, "'name' must not contain '/'");
    } else if (needName) {
      return Fail(path, "child without name");
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) return Fail(path, "'active' must be true or false");
      out.active = it->get<bool>();
    }
    // With two numbers z is filled in: 0 for position, but 1 for scale, so a scale of [2, 2]
    // becomes (2, 2, 1) and does not flatten the node along z.
    if (auto it = j.find("position"); it != j.end() && !ReadVec(*it, 0, out.pos))
      return Fail(path, "'position' must be 2 or 3 numbers");
    if (auto it = j.find("scale"); it != j.end() && !ReadVec(*it, 1, out.scale))
      return Fail(path, "'scale' must be 2 or 3 numbers");
    if (auto it = j.find("rotation"); it != j.end()) {
      // A single number is a turn about z: 90 becomes (0, 0, 90).
      if (it->is_number())
        out.rot = Vec3{0, 0, it->get<double>()};
      else if (!ReadVec(*it, 0, out.rot))
        return Fail(path, "'rotation' must be a number (z) or 2 or 3 numbers");
    }
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_object()) return Fail(path, "'components' must be an object of kinds");
      for (auto c = it->begin(); c != it->end(); ++c)
        if (!ParseComponent(c.key(), c.value(), path, out.comps)) return false;
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return Fail(path, "'children' must be an array");
      // Holds the names used so far under this one parent; the same name may appear again under
      // another parent.
      std::set<std::string, std::less<>> seen;
      out.children.reserve(it->size());
      for (size_t k = 0; k < it->size(); ++k) {
        const json& cj = (*it)[k];
        std::string childPath = path + "/";
        // The path is needed before the child is parsed, so its name is looked at early and may
        // still be missing or of the wrong type. The contains test must come first, as operator[]
        // on a const json needs the key to exist. A child without a usable name is shown by its
        // index from 0, such as root/[2].
        if (cj.is_object() && cj.contains("name") && cj["name"].is_string())
          childPath += cj["name"].get<std::string>();
        else
          childPath += "[" + std::to_string(k) + "]";
        TemplateNode child;
        if (!ParseNode(cj, childPath, true, child, depth + 1)) return false;
        // ParseNode was called with needName true, so the name compared here is never empty.
        if (!seen.insert(child.name).second) return Fail(childPath, "duplicate sibling name '" + child.name + "'");
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

 private:
  // Writes out only when all the elements are numbers, so a failed read leaves the earlier value
  // in place.
  static bool ReadVec(const json& j, double zDefault, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (const auto& v : j)
      if (!v.is_number()) return false;
    out = Vec3{j[0].get<double>(), j[1].get<double>(), j.size() == 3 ? j[2].get<double>() : zDefault};
    return true;
  }
  // Takes a hex text or an array of numbers. With three numbers alpha becomes 1, so [1, 0, 0] is
  // an opaque red.
  static bool ReadColor(const json& j, Color& out) {
    if (j.is_string()) {
      auto c = ParseHexColor(j.get<std::string>());
      if (!c) return false;
      out = *c;
      return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& v : j)
      if (!v.is_number()) return false;
    out = Color{j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j.size() == 4 ? j[3].get<double>() : 1.0};
    return true;
  }
  // A whole number that fits an int (huge values would not convert safely).
  static bool IsInt(const json& j) {
    // The test is on the value, not on how it is written: 3.0 passes and 2.5 does not. The range
    // is symmetric, so -2147483648 is refused although an int could hold it.
    if (!j.is_number()) return false;
    double d = j.get<double>();
    return std::floor(d) == d && std::fabs(d) <= 2147483647.0;
  }

  // Field readers: each checks the type and names the field when wrong.
  struct Fields {
    // The references point at ParseComponent's arguments, so a Fields object must not outlive that
    // call.
    Parser& p;
    const json& obj;
    const std::string& node;
    std::string kind;
    // Names the readers have asked for, whether or not the file has them. Done treats everything
    // else in the object as unknown.
    std::set<std::string> known;

    // Notes the name as known even when it is absent. A field read in some other way than through
    // At would be rejected by Done.
    const json* At(const char* name) {
      known.insert(name);
      auto it = obj.find(name);
      return it == obj.end() ? nullptr : &*it;
    }
    // Yields messages such as "Label.width must be a number of 0 or more", with the kind spelled
    // as in the file.
    bool Bad(const char* name, const char* want) {
      return p.Fail(node, kind + "." + name + " must be " + want);
    }
    // Like the other readers, returns true for an absent field and leaves v alone, so the value v
    // held before the call acts as the default.
    bool Text(const char* name, std::string& v) {
      if (auto* j = At(name)) {
        if (!j->is_string()) return Bad(name, "a text");
        v = j->get<std::string>();
      }
      return true;
    }
    bool Num(const char* name, double& v) {
      if (auto* j = At(name)) {
        if (!j->is_number()) return Bad(name, "a number");
        v = j->get<double>();
      }
      return true;
    }
    bool Int(const char* name, int& v) {
      if (auto* j = At(name)) {
        if (!IsInt(*j)) return Bad(name, "a whole number");
        v = static_cast<int>(j->get<double>());
      }
      return true;
    }
    bool Bool(const char* name, bool& v) {
      if (auto* j = At(name)) {
        if (!j->is_boolean()) return Bad(name, "true or false");
        v = j->get<bool>();
      }
      return true;
    }
    bool Colour(const char* name, Color& v) {
      if (auto* j = At(name))
        if (!ReadColor(*j, v)) return Bad(name, "\"rrggbb\", \"rrggbbaa\" or 3 or 4 numbers");
      return true;
    }
    bool Vec(const char* name, Vec3& v, double zDefault) {
      if (auto* j = At(name))
        if (!ReadVec(*j, zDefault, v)) return Bad(name, "2 or 3 numbers");
      return true;
    }
    // Starts from the current x and y so that an absent field changes nothing. It reads through
    // Vec, so a third number is accepted and dropped: [4, 6, 9] gives 4 and 6.
    bool Pair(const char* name, double& x, double& y) {
      Vec3 v{x, y, 0};
      if (!Vec(name, v, 0)) return false;
      x = v.x;
      y = v.y;
      return true;
    }
    // An empty text counts as no clip and leaves v as it was.
    bool Clip(const char* name, std::optional<AudioClip>& v) {
      std::string s;
      if (!Text(name, s)) return false;
      if (!s.empty()) v = AudioClip{s, 0};
      return true;
    }
    // Must run after all the readers of the component, since known is complete only then.
    bool Done() {
      for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!known.count(it.key())) return p.Fail(node, "unknown field '" + it.key() + "' of " + kind);
      return true;
    }
  };

  // Adds one component to c and fills it from j. An empty object is valid and gives the component
  // with its defaults. The readers are chained with &&, so the first bad field ends the chain; the
  // range checks test ok first, so they look only at values that were read properly.
  bool ParseComponent(const std::string& kindName, const json& j, const std::string& node, Components& c) {
    auto kind = ComponentKindFromName(kindName);
    if (!kind) return Fail(node, "unknown component kind '" + kindName + "'");
    if (!j.is_object()) return Fail(node, "component " + kindName + " must be an object of fields");
    Fields f{*this, j, node, kindName, {}};
    bool ok = true;
    switch (*kind) {
      case ComponentKind::Label: {
        auto& v = c.Ensure<Label>();
        std::string pivot = "center";
        ok = f.Text("text", v.text) && f.Colour("color", v.color) && f.Bool("enabled", v.enabled) &&
             f.Num("width", v.width) && f.Num("fontSize", v.fontSize) && f.Text("pivot", pivot);
        // A width of 0 is allowed, while a font size must be above 0.
        if (ok && (v.width < 0 || !std::isfinite(v.width))) ok = f.Bad("width", "a number of 0 or more");
        if (ok && (v.fontSize <= 0 || !std::isfinite(v.fontSize))) ok = f.Bad("fontSize", "a number above 0");
        // Other words are refused here because the mapping below would turn them into Center. The
        // mapping also runs after a failure, which does no harm as the template is then dropped.
        if (ok && pivot != "center" && pivot != "topLeft") ok = f.Bad("pivot", "\"center\" or \"topLeft\"");
        v.pivot = pivot == "topLeft" ? LabelPivot::TopLeft : LabelPivot::Center;
        break;
      }
      case ComponentKind::Sprite: {
        auto& v = c.Ensure<Sprite>();
        ok = f.Text("sprite", v.spriteName) && f.Num("width", v.width) && f.Num("height", v.height) &&
             f.Num("fill", v.fillAmount) && f.Colour("color", v.color) && f.Bool("enabled", v.enabled);
        break;
      }
      case ComponentKind::Grid: {
        auto& v = c.Ensure<Grid>();
        // The arrangement is assigned in every case below, so this text, and not the initial value
        // in Grid, decides what an absent field means.
        std::string arr = "horizontal";
        ok = f.Num("cellWidth", v.cellWidth) && f.Num("cellHeight", v.cellHeight) && f.Text("arrangement", arr) &&
             f.Int("maxPerLine", v.maxPerLine) && f.Bool("hideInactive", v.hideInactive);
        if (ok && arr != "horizontal" && arr != "vertical") ok = f.Bad("arrangement", "\"horizontal\" or \"vertical\"");
        v.arrangement = arr == "vertical" ? GridArrangement::Vertical : GridArrangement::Horizontal;
        break;
      }
      case ComponentKind::Table: {
        auto& v = c.Ensure<Table>();
        ok = f.Int("columns", v.columns) && f.Pair("padding", v.paddingX, v.paddingY) &&
             f.Bool("hideInactive", v.hideInactive);
        break;
      }
      case ComponentKind::PanelLayer: {
        auto& v = c.Ensure<PanelLayer>();
        ok = f.Int("depth", v.depth) && f.Bool("clipping", v.clipping) &&
             f.Pair("clipOffset", v.clipOffsetX, v.clipOffsetY) && f.Pair("clipCenter", v.clipCenterX, v.clipCenterY) &&
             f.Pair("clipSize", v.clipSizeX, v.clipSizeY) && f.Num("alpha", v.alpha);
        break;
      }
      case ComponentKind::ScrollView: {
        auto& v = c.Ensure<ScrollView>();
        std::string axis = "vertical";
        ok = f.Bool("enabled", v.enabled) && f.Text("axis", axis);
        if (ok && axis != "horizontal" && axis != "vertical") ok = f.Bad("axis", "\"horizontal\" or \"vertical\"");
        v.axis = axis == "horizontal" ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
        break;
      }
      case ComponentKind::TextInput: {
        auto& v = c.Ensure<TextInput>();
        ok = f.Text("value", v.value) && f.Bool("password", v.password);
        break;
      }
      case ComponentKind::Toggle: {
        auto& v = c.Ensure<Toggle>();
        ok = f.Bool("value", v.value) && f.Int("group", v.group);
        break;
      }
      case ComponentKind::Slider: {
        auto& v = c.Ensure<Slider>();
        ok = f.Num("value", v.value);
        // Both ends are valid: 0 and 1 pass, 1.01 fails.
        if (ok && (v.value < 0 || v.value > 1)) ok = f.Bad("value", "a number from 0 to 1");
        break;
      }
      case ComponentKind::PushButton: ok = f.Bool("enabled", c.Ensure<PushButton>().enabled); break;
      case ComponentKind::Collider: {
        auto& v = c.Ensure<Collider>();
        ok = f.Bool("enabled", v.enabled) && f.Pair("size", v.sizeX, v.sizeY);
        break;
      }
      case ComponentKind::ClickSound: ok = f.Clip("clip", c.Ensure<ClickSound>().clip); break;
      case ComponentKind::RenderOrder: ok = f.Int("queue", c.Ensure<RenderOrder>().queue); break;
      case ComponentKind::SkeletalAnimation: {
        auto& v = c.Ensure<SkeletalAnimation>();
        ok = f.Text("model", v.model);
        if (ok) {
          // The list has no reader of its own, so At is called directly, which also marks the name
          // as known for Done. An empty array is accepted and adds nothing.
          if (const json* a = f.At("animations")) {
            if (!a->is_array()) {
              ok = f.Bad("animations", "an array of texts");
            } else {
              for (const auto& e : *a) {
                if (!e.is_string()) {
                  ok = f.Bad("animations", "an array of texts");
                  break;
                }
                v.animations.push_back(e.get<std::string>());
              }
            }
          }
        }
        break;
      }
      case ComponentKind::AudioPlayer: {
        auto& v = c.Ensure<AudioPlayer>();
        ok = f.Clip("clip", v.clip) && f.Bool("loop", v.loop);
        break;
      }
      // Has no fields, so Done rejects anything but an empty object.
      case ComponentKind::WrapContent: c.Ensure<WrapContent>(); break;
      // TweenKindOf's result is used without a test, so a kind that is not a tween needs its own
      // case above.
      default: {  // the five tweens
        TweenKind tk = *TweenKindOf(*kind);
        // There is one slot for each tween kind, so a node can carry, say, an alpha and a scale
        // tween together but not two of the same kind.
        auto& slot = c.tweens[static_cast<size_t>(tk)];
        slot = std::make_unique<Tween>();
        Tween& t = *slot;
        t.kind = tk;
        std::string style = "once";
        ok = f.Num("duration", t.duration) && f.Num("delay", t.delay) && f.Text("style", style) &&
             f.Bool("enabled", t.enabled);
        if (ok && style != "once" && style != "loop" && style != "pingpong")
          ok = f.Bad("style", "\"once\", \"loop\" or \"pingpong\"");
        t.style = style == "loop" ? TweenStyle::Loop : style == "pingpong" ? TweenStyle::PingPong : TweenStyle::Once;
        if (ok) {
          if (tk == TweenKind::Alpha)
            ok = f.Num("from", t.fromAlpha) && f.Num("to", t.toAlpha);
          else if (tk == TweenKind::Color)
            ok = f.Colour("from", t.fromColor) && f.Colour("to", t.toColor);
          else {
            // An end missing from a scale tween means normal size, and a missing z means 1. With
            // only "to": [2, 2], the tween runs from (1, 1, 1) to (2, 2, 1).
            double z = tk == TweenKind::Scale ? 1 : 0;
            if (tk == TweenKind::Scale) t.from = t.to = Vec3{1, 1, 1};
            ok = f.Vec("from", t.from, z) && f.Vec("to", t.to, z);
          }
        }
        if (ok && t.duration < 0) ok = f.Bad("duration", "a number of seconds, 0 or more");
        if (ok && t.delay < 0) ok = f.Bad("delay", "a number of seconds, 0 or more");
        break;
      }
    }
    // Unknown fields are looked for only after success: a chain that stopped early has not asked
    // for its later names, and Done would report those as unknown.
    return ok && f.Done();
  }

  std::string file_;
};

// Adds the node itself and everything below it to total.
void CountInto(const TemplateNode& n, size_t& total) {
  ++total;
  for (const auto& c : n.children) CountInto(c, total);
}

// Applies the node to an object that already exists, then creates each child under it in file
// order and recurses. The node's own name is not used here; whoever created obj has already named
// it.
void BuildChildren(SceneGraph& scene, const TemplateNode& n, ObjRef obj) {
  scene.SetActive(obj, n.active);
  scene.SetLocalPosition(obj, n.pos);
  scene.SetLocalScale(obj, n.scale);
  scene.SetLocalRotation(obj, n.rot);
  // Hands over a copy, because the template is const and later builds need its components again.
  scene.AdoptComponents(obj, n.comps.CopyData());
  for (const auto& c : n.children) BuildChildren(scene, c, scene.Create(c.name, obj));
}

// Nothing is returned only when the file cannot be opened or read. An empty file gives an empty
// text, which Parse then reports as invalid JSON.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace

// Includes the node itself: a leaf counts 1, and a node with two leaf children counts 3.
size_t TemplateNode::Count() const {
  size_t n = 0;
  CountInto(*this, n);
  return n;
}

// Works on the text alone and touches neither the cache nor the disk; fileLabel is used for
// messages and kept as the template's file. The error pointer may be null, and it is written only
// on failure.
std::optional<PanelTemplate> TemplateLibrary::Parse(const std::string& text, const std::string& fileLabel,
                                                    std::string* error) {
  auto fail = [&](std::string msg) -> std::optional<PanelTemplate> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  // With exceptions off, bad syntax comes back as a discarded value, which has to be tested before
  // anything else is done with doc.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("panel template " + fileLabel + ": not valid JSON");
  if (!doc.is_object()) return fail("panel template " + fileLabel + ": node '(file)': the file must hold an object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "root" && it.key() != "templates")
      return fail("panel template " + fileLabel + ": node '(file)': unknown field '" + it.key() + "'");
  auto root = doc.find("root");
  if (root == doc.end()) return fail("panel template " + fileLabel + ": node '(file)': no 'root' node");

  PanelTemplate t;
  t.file = fileLabel;
  Parser p(fileLabel);
  // The root may go without a name, since Build names its object after the screen. Rows are looked
  // up by name, so for them it is required.
  if (!p.ParseNode(*root, "root", false, t.root)) return fail(p.error);
  // The rows are optional. Each is a full node tree that starts again at depth 0, and row names
  // must differ from each other.
  if (auto rows = doc.find("templates"); rows != doc.end()) {
    if (!rows->is_array())
      return fail("panel template " + fileLabel + ": node 'templates': must be an array of nodes");
    std::set<std::string, std::less<>> seen;
    for (size_t k = 0; k < rows->size(); ++k) {
      const json& rj = (*rows)[k];
      std::string path = "templates/";
      if (rj.is_object() && rj.contains("name") && rj["name"].is_string())
        path += rj["name"].get<std::string>();
      else
        path += "[" + std::to_string(k) + "]";
      TemplateNode row;
      if (!p.ParseNode(rj, path, true, row)) return fail(p.error);
      if (!seen.insert(row.name).second) return fail("panel template " + fileLabel + ": node '" + path +
                                                     "': duplicate template name '" + row.name + "'");
      t.rows.push_back(std::move(row));
    }
  }
  return t;
}

TemplateLibrary::TemplateLibrary(Log& log, std::string panelDir) : log_(log), dir_(std::move(panelDir)) {}

// Does no checking of its own; Get tests the name before calling it.
std::string TemplateLibrary::FilePath(const std::string& screen) const { return dir_ + "/" + screen + ".json"; }

// Returns null when the screen has no usable template. Failures are cached too, so a bad file is
// read once but its error is logged on every call, and a file corrected on disk is not picked up
// by a later Get. The pointer belongs to the cache: it survives the adding of other screens, but
// not an AddFromText for the same screen.
const PanelTemplate* TemplateLibrary::Get(const std::string& screen) {
  auto it = cache_.find(screen);
  if (it == cache_.end()) {
    Entry e;
    if (!SafeScreenName(screen)) {
      e.error = "panel template for '" + screen + "': not a valid screen name";
    } else {
      std::string path = FilePath(screen);
      auto text = ReadFile(path);
      if (!text) {
        e.error = "panel template " + path + ": missing or unreadable";
      } else if (auto t = Parse(*text, path, &e.error)) {
        t->screen = screen;
        e.tmpl = std::make_unique<PanelTemplate>(std::move(*t));
      }
    }
    it = cache_.emplace(screen, std::move(e)).first;
  }
  if (!it->second.tmpl) {
    log_.Error(it->second.error);
    return nullptr;
  }
  return it->second.tmpl.get();
}

// Replaces whatever the cache held for this screen, which destroys the old template and ends the
// life of pointers Get gave out for it. This happens on failure as well: a bad text puts an error
// entry in place of a good template, and Get then returns null.
bool TemplateLibrary::AddFromText(const std::string& screen, const std::string& text, const std::string& fileLabel) {
  Entry e;
  if (auto t = Parse(text, fileLabel, &e.error)) {
    t->screen = screen;
    e.tmpl = std::make_unique<PanelTemplate>(std::move(*t));
  } else {
    log_.Error(e.error);
  }
  bool ok = e.tmpl != nullptr;
  cache_.insert_or_assign(screen, std::move(e));
  return ok;
}

// The detached flag picks which argument counts: owner when it is true, parent when it is false. A
// null root ends the build before anything is put into it.
ObjRef TemplateLibrary::Build(SceneGraph& scene, const PanelTemplate& t, ObjRef parent, bool detached, ObjRef owner) {
  ObjRef root = detached ? scene.CreateDetached(t.screen, owner) : scene.Create(t.screen, parent);
  if (root.IsNull()) return {};
  BuildChildren(scene, t.root, root);
  PanelRoot& mark = *scene.Add<PanelRoot>(root);
  mark.screen = t.screen;
  mark.templates.reserve(t.rows.size());
  for (const auto& row : t.rows) {
    // Rows are built at once but kept out of the tree, as detached objects owned by the root. The
    // PanelRoot mark lists them by name in file order.
    ObjRef r = scene.CreateDetached(row.name, root);
    BuildChildren(scene, row, r);
    mark.templates.emplace_back(row.name, r);
  }
  return root;
}

// Returns a null reference when there is no template; Get has already logged why.
ObjRef TemplateLibrary::Instantiate(SceneGraph& scene, const std::string& screen, ObjRef parent) {
  const PanelTemplate* t = Get(screen);
  return t ? Build(scene, *t, parent, false, {}) : ObjRef{};
}

ObjRef TemplateLibrary::InstantiateDetached(SceneGraph& scene, const std::string& screen, ObjRef owner) {
  const PanelTemplate* t = Get(screen);
  return t ? Build(scene, *t, {}, true, owner) : ObjRef{};
}

// Loads every .json file of the folder through Get and returns the names that failed. Screens
// already cached are not read again. The name is the file name without its last extension, so
// Shop.v2.json gives "Shop.v2", which fails because of the dot.
std::vector<std::string> TemplateLibrary::LoadAll() {
  std::vector<std::string> failed;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // An unreadable folder is logged, but adds nothing to the returned list.
  if (ec) log_.Error("panel templates folder " + dir_ + ": cannot be read");
  // Directory order is unspecified, so sorting keeps the log and the returned list in the same
  // order on each run.
  std::sort(names.begin(), names.end());
  for (const auto& n : names)
    if (!Get(n)) failed.push_back(n);
  return failed;
}

}  // namespace host
