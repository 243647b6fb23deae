// The prepared players keep what the server keeps for any player: every
// species a role of theirs holds is in their gallery (the server records a
// species as the monster is granted, and the client, which marks an owned
// species missing from its gallery as new when its card opens, keeps it
// without telling the server, so a re-entry would differ).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::set<std::string> Fields(const std::string& list) {
  std::set<std::string> out;
  std::stringstream in(list);
  for (std::string f; std::getline(in, f, ';');)
    if (!f.empty()) out.insert(f);
  return out;
}

TEST(PreparedPlayers, EverySpeciesHeldIsInTheGallery) {
  int players = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KO_DATA_ROOT) + "/data/players")) {
    if (e.path().extension() != ".json") continue;
    ++players;
    std::ifstream in(e.path());
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("state")) << e.path();
    const auto& state = j["state"];
    const std::set<std::string> gallery = Fields(state.value("gallery", std::string()));
    for (const auto& role : state.value("role", nlohmann::json::array())) {
      if (!role.is_string()) continue;
      const std::string rec = role.get<std::string>();
      const size_t a = rec.find(';'), b = rec.find(';', a + 1);
      if (a == std::string::npos) continue;
      const std::string species = rec.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
      if (species.empty() || species.find_first_not_of("0123456789") != std::string::npos) continue;
      EXPECT_TRUE(gallery.count(species)) << e.path().filename() << ": species " << species << " held, not in the gallery";
    }
  }
  EXPECT_GT(players, 0);
}

}  // namespace
