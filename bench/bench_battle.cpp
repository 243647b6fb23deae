// The battle's two hot paths: reading a fight reply into its records on the
// client, and the local server simulating a fight.
#include <benchmark/benchmark.h>

#include <string>

#include "Logic/BattleRecord.h"
#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "host/native/JsonNode.h"
#include "server/BattleHandlers.h"
#include "server/FightSim.h"
#include "server/FightTables.h"

namespace {

// A reply of 60 actions, each with buffs on both sides.
std::string SixtyActionReply() {
  std::string r =
      "{\"result\":\"200\",\"I\":{\"matrix\":\"魔王;5200000;100;211;9;638000\",\"roles\":\"12001;10001;10075;10150;"
      "10071;10099;10165;10051;10001;10002;10003;10004;10005;10006;10007;10008;10009;10010;10011;10012\"},"
      "\"He\":{\"matrix\":\"荒骷髅;9000000;91;3;7;900000\",\"roles\":\"10150;10150;10071;10099;10001;10002;10003;"
      "10004;10005;10006;10007;10008;10009;10010;10011;10012;10013;10014;10015;10016\"},"
      "\"fight\":{\"resultCode\":\"0\",\"rounds\":[";
  for (int i = 0; i < 60; ++i) {
    // A comma goes before each action but the first, which keeps the array valid JSON.
    if (i) r += ",";
    // The first field alternates 0, 1, 0, 1 through the actions, while the buff objects stay the
    // same.
    r += "{\"data\":\"" + std::to_string(i % 2) + ";3083;636123;52000;5200000;8364000;3;0;0;0;720;12;0;0;0;0\","
         "\"abuf\":{\"12\":-520,\"10\":260,\"6\":82},\"bbuf\":{\"18\":0,\"16\":-200}}";
  }
  return r + "]}}";
}

// The text is built once, outside the timing. The fight and the reader are reused, so after the
// first pass each read goes into records that already hold a fight.
void BM_ReadFightReply60(benchmark::State& state) {
  const std::string text = SixtyActionReply();
  game::BattleFight fight;
  game::BattleReplyReader reader;
  std::string error;
  for (auto _ : state) {
    bool ok = reader.Read(text, &fight, &error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(fight.BattleTab.data());
  }
}
BENCHMARK(BM_ReadFightReply60)->Unit(benchmark::kMicrosecond);

// Builds the player document PlayerSide reads: a squad s1 and one role record for each member,
// numbered from 1 in the order the table yields its roles.
server::Json Squad(const server::FightTables& t) {
  server::Json j = server::Json::object();
  j["game"] = "魔王;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0";
  std::string s1;
  server::Json roles = server::Json::array();
  int n = 0;
  for (const auto& [id, row] : t.roles) {
    // Stops at 20 members; a table with fewer roles gives a smaller squad.
    if (n == 20) break;
    ++n;
    // The separator is left out for the first member, so s1 grows as "1", "1;2", "1;2;3".
    s1 += (n > 1 ? ";" : "") + std::to_string(n);
    roles.push_back(std::to_string(n) + ";" + std::to_string(id) + ";30;5;1;1;0;" + (n == 1 ? "1" : "0") + ";0;0;0;0;0");
  }
  j["sudoku"] = server::Json{{"default", "s1"}, {"s1", s1}};
  j["role"] = roles;
  return j;
}

void BM_SimulateFight20v20(benchmark::State& state) {
  host::Log log;
  game::ExcelManager excel(KO_DATA_ROOT, log);
  std::string error;
  // LoadFightTables runs only after the configuration has loaded, and is given error to report
  // through. If Load fails it is never called, so the next line supplies the message.
  auto tables = excel.Load() ? server::LoadFightTables(excel, &error) : nullptr;
  if (!excel.Loaded()) error = "tables not loaded";
  if (!tables) {
    state.SkipWithError(error.c_str());
    return;
  }
  server::FightSide ally = server::PlayerSide(Squad(*tables), *tables);
  // The enemy is a copy, so both sides bring the same squad and differ in nothing before the
  // fight.
  server::FightSide enemy = ally;
  // Both sides stand through all 60 actions.
  ally.maxhp = enemy.maxhp = 1'000'000'000'000;
  // The fixed seed gives each run of the benchmark the same starting random state.
  host::RandomSource rng(99);
  size_t actions = 0;
  for (auto _ : state) {
    auto r = server::SimulateFight(ally, enemy, *tables, rng);
    actions = r.actions.size();
    benchmark::DoNotOptimize(r.actions.data());
  }
  // Reports the length of the last fight, which shows whether it really ran to the expected number
  // of actions.
  state.counters["actions"] = static_cast<double>(actions);
}
BENCHMARK(BM_SimulateFight20v20)->Unit(benchmark::kMicrosecond);

}  // namespace
