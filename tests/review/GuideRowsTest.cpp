// The guide table names the widget each step presses or shows by path: a row
// must name a widget of its screen's template (or a clone under one of its
// Grids), or the lesson silently skips its press.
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
    if (c.contains("components") && c["components"].contains("Grid")) grids.insert(path);
    Collect(c, path, all, grids);
  }
}

// Screens whose rows have been brought in line with their templates. The
// formation screen, the picker and the reward window still have rows that
// name widgets of an older layout; they join once their rows are mended.
const std::set<std::string> kChecked = {"Monster",     "MonsterList",      "MonsterDetails", "MonsterGallery",
                                          "GameIdle",    "SelLevel",         "WndExploreResult", "WndBestDrop", "WndBreakChapter",
                                          "WndBattleTips"};

TEST(GuideRows, EveryStepOfAMendedScreenNamesOneOfItsWidgets) {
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
    if (!kChecked.count(screen)) continue;
    if (!templates.count(screen)) {
      std::ifstream f(root + "/data/panels/" + screen + ".json");
      auto& [all, grids] = templates[screen];
      if (f.good()) Collect(Json::parse(f)["root"], "", all, grids);
    }
    const auto& [all, grids] = templates[screen];
    if (all.empty()) continue;  // a screen not built yet
    for (const char* column : {"Button", "GuideShow"}) {
      const std::string url = r.value(column, "");
      if (url.empty() || url == "null" || url.starts_with("UIRoot/") || url.find("Panel/") == std::string::npos) continue;
      const std::string parent = url.substr(0, url.rfind('/'));
      EXPECT_TRUE(all.count(url) || grids.count(parent)) << "row " << r.value("ID", r.value("Id", "")) << " " << column
                                                         << ": " << panel << "/" << url;
      ++checked;
    }
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
