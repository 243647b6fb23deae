// The reload-equivalence comparison of a seasoned player: the client's copy
// (with the numbers the client writes in place of the server's texts) against
// a fresh load of the same state, 500 monsters, 50 chapters, full item lists.
#include <benchmark/benchmark.h>

#include <string>

#include "Logic/GameDataManager.h"
#include "host/Log.h"
#include "tests/driver/ReloadEquivalence.h"

namespace {

// Builds the state in the text forms a load carries: fields joined by semicolons, item counts as
// strings. The parts refer to each other, so ids should be changed together.
game::PlayerStateLoad SeasonedPlayer() {
  using game::Value;
  game::PlayerStateLoad load;
  load.game = "魔王大人;12;1234567;8800;31411059800625;120;3456;7;1500;1;648;120;60;0;500;150;2000;33;4500;1,3,5";
  load.squadDefault = "s1";
  // Gives "1;2;...;20": the last entry gets no semicolon, so no empty field follows it.
  for (int i = 1; i <= 20; ++i) load.s1.append(std::to_string(i)).append(i < 20 ? ";" : "");
  load.s2 = "21;22;23";
  load.idleChapter = "50";
  load.idleWarId = "5013";
  load.idleTime = "1462104000";
  load.idleFirst = "1";
  load.run = Value(3600);
  load.runj = Value(1800);
  // Ids run on from the first one and counts start at 3, stored as text: the reel call gives 3001
  // with "3" up to 3030 with "32".
  auto items = [](game::PlayerStateLoad::IdCounts& out, int from, int n) {
    for (int i = 0; i < n; ++i) out.emplace_back(std::to_string(from + i), Value(std::to_string(i + 3)));
  };
  items(load.expbook, 1001, 20);
  items(load.goldbook, 2001, 20);
  items(load.reel, 3001, 30);
  items(load.magicbox, 600, 6);
  items(load.stone, 4001, 20);
  items(load.prop, 5001, 50);
  // For i = 1 the row is "1;10002;2;2;0;2;5;1;4901;10;20;30;40". The second field repeats after
  // 300 rows, so rows 1 and 301 share 10002.
  for (int i = 1; i <= 500; ++i)
    load.role.push_back(std::to_string(i) + ";" + std::to_string(10001 + i % 300) + ";" + std::to_string(1 + i % 30) +
                        ";" + std::to_string(1 + i % 10) + ";0;" + std::to_string(1 + i % 9) + ";5;" +
                        (i == 1 ? "1;4901" : "0;0") + ";10;20;30;40");
  // The last chapter carries 5013, the same id as idleWarId, and its number 50 matches
  // idleChapter.
  for (int c = 1; c <= 50; ++c) load.chapter.emplace_back(std::to_string(c), c < 50 ? "1;1" : "5013;0");
  // Covers 10001 to 10300, exactly the range of second fields the role rows can produce.
  for (int i = 0; i < 300; ++i) load.gallery.append(i ? ";" : "").append(std::to_string(10001 + i));
  for (int i = 0; i < 20; ++i) load.skill.append(i ? ";" : "").append(std::to_string(4901 + i));
  load.orderID = "900001;900002";
  load.chgConfID = "2;3";
  load.roleCTime = "2016-03-01 12:00:00";
  return load;
}

// Both managers load the same state and only the client is then altered, so the differences found
// come from those edits. Loading and editing stay outside the loop, which times the comparison
// alone.
void BM_ReloadComparison500Monsters(benchmark::State& state) {
  host::Log log;
  const game::PlayerStateLoad load = SeasonedPlayer();
  game::GameDataManager client(log, nullptr), server(log, nullptr);
  client.LoadPlayerState(load);
  server.LoadPlayerState(load);
  // The client has played: levels and gold are numbers it wrote itself.
  for (const auto& m : *client.Monsters())
    (*m)[game::UserMonster::MonsterLevel] = game::AsNumber((*m)[game::UserMonster::MonsterLevel]);
  (*client.UserData())[game::UserGameData::Gold] = game::Value(1234600);  // idle drift
  size_t diffs = 0;
  for (auto _ : state) {
    auto out = driver::ComparePlayerState(client, server);
    diffs = out.size();
    benchmark::DoNotOptimize(out);
  }
  // Holds the count from the last iteration; it shows how many differences the timed comparison
  // had to report.
  state.counters["differences"] = static_cast<double>(diffs);
}
BENCHMARK(BM_ReloadComparison500Monsters)->Unit(benchmark::kMillisecond);

}  // namespace
