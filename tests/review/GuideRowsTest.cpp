// The guide table names the widget each step presses or shows by path: every
// row must name a widget of its screen's template (or a clone under one of its
// Grids, or in a panel it clones from one of its templates), or the lesson
// silently skips its press.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

void Collect(const Json& node, const std::string& prefix, std::set<std::string>& all, std::set<std::string>& grids) {
  if (!node.contains("children")) return;
  for (const Json& c : node["children"]) {
    std::string path = prefix.empty() ? c["name"].get<std::string>() : prefix + "/" + c["name"].get<std::string>();
    all.insert(path);
    // A grid, or a "Grid_" list the code fills with rows of its own.
    if ((c.contains("components") && c["components"].contains("Grid")) || c["name"].get<std::string>().starts_with("Grid_"))
      grids.insert(path);
    Collect(c, path, all, grids);
  }
}

// A path below a clone that code puts under one of the grids ("Grid_X/Row_1/Btn_1").
bool UnderGrid(const std::string& url, const std::set<std::string>& grids) {
  for (size_t at = url.rfind('/'); at != std::string::npos && at > 0; at = url.rfind('/', at - 1))
    if (grids.count(url.substr(0, at))) return true;
  return false;
}

TEST(GuideRows, EveryStepNamesOneOfItsScreensWidgets) {
  const std::string root = KO_DATA_ROOT;
  std::ifstream rows(root + "/Excel/Excel_Guide.jsonl");
  ASSERT_TRUE(rows.good());
  std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> templates;
  std::string line;
  int checked = 0;
  while (std::getline(rows, line)) {
    Json r = Json::parse(line);
    const std::string panel = r.value("UsePanel", "");
    if (panel.size() <= 5 || !panel.ends_with("Panel")) continue;
    const std::string screen = panel.substr(0, panel.size() - 5);
    if (!templates.count(screen)) {
      std::ifstream f(root + "/data/panels/" + screen + ".json");
      auto& [all, grids] = templates[screen];
      if (f.good()) {
        const Json file = Json::parse(f);
        Collect(file["root"], "", all, grids);
        // A panel the screen clones from one of its templates ("~" marks them).
        if (file.contains("templates"))
          for (const Json& t : file["templates"]) {
            const std::string name = "~" + t["name"].get<std::string>();
            all.insert(name);
            if (t.contains("components") && t["components"].contains("Grid")) grids.insert(name);
            Collect(t, name, all, grids);
          }
      }
    }
    const auto& [all, grids] = templates[screen];
    if (all.empty()) continue;  // a screen not built yet
    // The path from a segment naming a template on, when one does, also
    // below a clone the code puts under a cloned grid.
    auto cloned = [&all = all, &grids = grids](const std::string& url) {
      for (size_t i = url.find('/'); i != std::string::npos; i = url.find('/', i + 1)) {
        const std::string rest = "~" + url.substr(i + 1);
        if (all.count(rest) || UnderGrid(rest, grids)) return true;
      }
      return false;
    };
    for (const char* column : {"Button", "GuideShow"}) {
      const std::string url = r.value(column, "");
      if (url.empty() || url == "null" || url.starts_with("UIRoot/") || url.find("Panel/") == std::string::npos) continue;
      EXPECT_TRUE(all.count(url) || UnderGrid(url, grids) || cloned(url))
          << "row " << r.value("id", "") << " " << column
                                                         << ": " << panel << "/" << url;
      ++checked;
    }
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
