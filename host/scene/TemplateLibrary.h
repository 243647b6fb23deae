#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/ObjRef.h"
#include "host/scene/Components.h"
#include "host/scene/SceneGraph.h"

namespace host {

// One widget of a panel template, parsed and checked once.
struct TemplateNode {
  std::string name;
  bool active = true;
  Vec3 pos, scale{1, 1, 1}, rot;
  Components comps;
  std::vector<TemplateNode> children;
  size_t Count() const;  // this node and all below
};

struct PanelTemplate {
  std::string screen;
  std::string file;
  TemplateNode root;
  std::vector<TemplateNode> rows;  // named row templates shipped with the panel
};

// Panel templates, one JSON file per screen (<dir>/<Screen>.json, format in
// docs/panels.md). A template is read and validated on first use and kept;
// a file that fails gives one log line naming the file and the node, and
// builds nothing.
class TemplateLibrary {
 public:
  // Levels of children below a panel's root (or a row template's root); a
  // deeper file is refused.
  static constexpr int kMaxDepth = 64;

  TemplateLibrary(Log& log, std::string panelDir);

  // The parsed template, or nullptr (logged) when missing or invalid.
  const PanelTemplate* Get(const std::string& screen);
  std::string FilePath(const std::string& screen) const;

  // Adds a template from text under a label (tests and tools); false when it
  // does not validate (logged).
  bool AddFromText(const std::string& screen, const std::string& text, const std::string& fileLabel);

  // The template's widget tree under parent (null: root level), its root
  // named like the screen and marked as a panel root that carries the row
  // templates as detached objects. Null when the template is unusable.
  ObjRef Instantiate(SceneGraph& scene, const std::string& screen, ObjRef parent);
  // The same tree built detached (outside the hierarchy), owned by owner.
  ObjRef InstantiateDetached(SceneGraph& scene, const std::string& screen, ObjRef owner = {});

  // Loads every *.json of the folder; returns the screens that failed.
  std::vector<std::string> LoadAll();

  // Parses and checks one template; on failure `error` gets the log line.
  static std::optional<PanelTemplate> Parse(const std::string& text, const std::string& fileLabel,
                                            std::string* error);

 private:
  struct Entry {
    std::unique_ptr<PanelTemplate> tmpl;  // null when the load failed
    std::string error;
  };
  ObjRef Build(SceneGraph& scene, const PanelTemplate& t, ObjRef parent, bool detached, ObjRef owner);

  Log& log_;
  std::string dir_;
  std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace host
