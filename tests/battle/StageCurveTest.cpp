// The idle road's boss fights measured with the fight simulator over seeded
// fights: the pinned table values, the win-rate bands of docs/fights.md for a
// sample of chapters, the novice guide's bosses for a fresh leader, and the
// prepared players' next bosses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "server/BattleHandlers.h"
#include "server/FightTables.h"
#include "server/ReplyFiles.h"
#include "tools/stagerates/StageRates.h"
#include "tools/tablegen/TableIo.h"

namespace {

struct Loaded {
  host::Log log;
  game::ExcelManager excel{KO_DATA_ROOT, log};
  std::shared_ptr<const server::FightTables> tables;
};

const Loaded& Shipped() {
  static Loaded* l = [] {
    auto* x = new Loaded;
    EXPECT_TRUE(x->excel.Load());
    std::string error;
    x->tables = server::LoadFightTables(x->excel, &error);
    EXPECT_TRUE(x->tables) << error;
    return x;
  }();
  return *l;
}

TEST(StageCurve, PinnedValuesStand) {
  const Loaded& l = Shipped();
  EXPECT_EQ(l.excel.GetExcel_Embattle(111, "HP").value_or(""), "25");
  EXPECT_EQ(l.excel.GetExcel_Embattle(5035, "HP").value_or(""), "7927000");
  const std::pair<int, const char*> gates[] = {{1, "0"},    {2, "250"},  {3, "1000"},
                                               {4, "2500"}, {5, "6000"}, {50, "7300000"}};
  for (const auto& [chapter, gate] : gates)
    EXPECT_EQ(l.excel.GetExcel_Chapter(std::to_string(chapter), "MinBattlePower").value_or(""), gate) << chapter;
  // Excel_Stage_Unlock is shipped but not loaded by the client: read its file.
  const int64_t unlock[50] = {
      0,       250,     1000,    2500,    6000,    11000,   20000,   35000,   50000,   70000,
      95000,   125000,  160000,  200000,  245000,  295000,  345000,  400000,  460000,  530000,
      605000,  690000,  780000,  880000,  990000,  1110000, 1240000, 1370000, 1500000, 1650000,
      1800000, 1980000, 2160000, 2340000, 2540000, 2760000, 3000000, 3250000, 3520000, 3800000,
      4080000, 4380000, 4700000, 5020000, 5350000, 5720000, 6100000, 6500000, 6900000, 7300000};
  std::ifstream in(std::string(KO_DATA_ROOT) + "/Excel/Excel_Stage_Unlock.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  tablegen::Table table;
  std::vector<std::string> errors;
  ASSERT_TRUE(tablegen::ParseTable("Excel_Stage_Unlock", "Excel_Stage_Unlock.jsonl", text.str(), table, errors));
  ASSERT_EQ(table.rows.size(), 50u);
  for (size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(*table.rows[i].Get("Stage"), std::to_string(i + 1));
    EXPECT_EQ(*table.rows[i].Get("UnlockHp"), std::to_string(unlock[i])) << i + 1;
  }
}

TEST(StageCurve, EachChapterTestsTheSquadItsGateLetsIn) {
  const Loaded& l = Shipped();
  constexpr int kFights = 2000;  // as the table of docs/fights.md
  for (int chapter : {2, 3, 5, 6, 7, 10, 20, 28, 30, 34, 45, 50}) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    // The normal and hard bosses are the easy track a chapter or two on,
    // measured there; they are left out here.
    const stagerates::ChapterRates r =
        stagerates::MeasureChapter(l.excel, *l.tables, chapter, kFights, /*withTracks=*/false);
    EXPECT_GE(r.first.wins, 0.9);
    EXPECT_GE(r.last.wins, 0.4);
    EXPECT_LE(r.last.wins, 0.7);
    EXPECT_GE(r.lastNext.wins, 0.9);
    if (r.hasHalf) {
      EXPECT_LE(r.lastHalf.wins, 0.1);
    }
    for (const stagerates::Rate& f : {r.first, r.last, r.lastNext}) {
      EXPECT_GE(f.shortest, 6);
      EXPECT_LE(f.longest, 30);
    }
  }
}

TEST(StageCurve, AFreshLeaderWinsTheGuidesBosses) {
  // The guide's first boss (stage 111) and the one of its stage lesson (115),
  // and the three between them that the new role beats on the way.
  const Loaded& l = Shipped();
  const stagerates::Road road = stagerates::RoadOf(*l.tables);
  server::SquadMember leader;
  leader.monsterId = road.leaderId;
  leader.leader = true;
  const server::FightSide fresh = server::SquadSide("-", {leader}, *l.tables);
  EXPECT_EQ(fresh.maxhp, 5100);
  for (int64_t code : {111, 112, 113, 114, 115}) {
    const stagerates::Rate r = stagerates::WinRate(fresh, stagerates::Boss(*l.tables, code), *l.tables, 2000);
    EXPECT_GE(r.wins, 0.999) << code;
  }
}

// The prepared players past the guide stand where their squad's power fits
// the chapter gates (at or above their chapter's, under the one two chapters
// on), so the next boss is a fight of some length, not a single blow.
TEST(StageCurve, PreparedPlayersMeetBossesOfTheirPower) {
  const Loaded& l = Shipped();
  const stagerates::Road road = stagerates::RoadOf(*l.tables);
  auto gate = [&](int64_t chapter) {
    return std::atoll(std::string(l.excel.GetExcel_Chapter(std::to_string(chapter), "MinBattlePower").value_or("0")).c_str());
  };
  for (const char* name : {"mid", "items", "tower20", "idle", "late", "bag", "events", "roster"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(KO_DATA_ROOT) + "/data/players/" + name + ".json");
    const server::Json player = server::Json::parse(in, nullptr, false);
    ASSERT_TRUE(player.is_object() && player.contains("state"));
    // Filled in as the server fills in a new role's state.
    const server::Json state = server::Render(player["state"], [&](const std::string& key) -> std::optional<server::Json> {
      if (key == "param.roleID") return server::Json(std::to_string(road.leaderId));
      if (key == "param.name") return server::Json("x");
      if (key == "server.now") return server::Json("0");
      return std::nullopt;
    });
    int64_t frontier = 0;
    for (const auto& [chapter, tracks] : state["chapter"].items()) {
      const int64_t easy = std::atoll(tracks.get<std::string>().c_str());
      if (easy >= 100) frontier = easy;
    }
    ASSERT_GT(frontier, 0);
    const server::FightSide squad = server::PlayerSide(state, *l.tables);
    EXPECT_GE(squad.maxhp, gate(frontier / 100));
    EXPECT_LT(squad.maxhp, gate(frontier / 100 + 2));
    const stagerates::Rate r = stagerates::WinRate(squad, stagerates::Boss(*l.tables, frontier), *l.tables, 500);
    EXPECT_GE(r.shortest, 6) << frontier;
  }
}

}  // namespace
