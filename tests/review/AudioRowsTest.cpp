// The sound table names widgets by path: every row for a screen that ships a
// template must name a widget that template has, or the sound switch silently
// misses it. Buttons a screen clones at run time sit under a Grid of the template.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Every path below the template's root, and the paths of nodes with a Grid.
void Collect(const Json& node, const std::string& prefix, std::set<std::string>& all, std::set<std::string>& grids) {
  if (!node.contains("children")) return;
  for (const Json& c : node["children"]) {
    std::string path = prefix.empty() ? c["name"].get<std::string>() : prefix + "/" + c["name"].get<std::string>();
    all.insert(path);
    if (c.contains("components") && c["components"].contains("Grid")) grids.insert(path);
    Collect(c, path, all, grids);
  }
}

TEST(AudioRows, EveryRowOfAShippedScreenNamesOneOfItsWidgets) {
  const std::string root = KO_DATA_ROOT;
  std::ifstream rows(root + "/Excel/Excel_Audio.jsonl");
  ASSERT_TRUE(rows.good());
  std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> templates;
  std::string line;
  int checked = 0;
  while (std::getline(rows, line)) {
    Json r = Json::parse(line);
    std::string panel = r.value("Panel", ""), url = r.value("PanelURL", "");
    if (url.empty() || url == "null" || url == "BackAudio" || panel.size() <= 5) continue;
    std::string screen = panel.substr(0, panel.size() - 5);
    if (!templates.count(screen)) {
      std::ifstream f(root + "/data/panels/" + screen + ".json");
      auto& [all, grids] = templates[screen];
      if (f.good()) Collect(Json::parse(f)["root"], "", all, grids);
    }
    const auto& [all, grids] = templates[screen];
    if (all.empty()) continue;  // a screen not built yet
    const std::string parent = url.substr(0, url.rfind('/'));
    EXPECT_TRUE(all.count(url) || grids.count(parent)) << "row " << r.value("Id", "") << ": " << panel << "/" << url;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
