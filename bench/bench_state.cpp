/*
 * Measures the player-state store without a host or screens: loading a full state, parsing one
 * monster record, summing battle power and changing one item stack. The configuration tables are
 * loaded once and shared, while each case that needs a store builds its own over them. FullState
 * supplies the same synthetic player every time, and it is built before the timed loop, so only
 * the store's work is measured.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "host/Log.h"
#include "host/NumberText.h"

namespace {

// The shipped configuration tables and a store over them.
struct Tables {
  // Declared before excel, which is constructed with a reference to it.
  host::Log log;
  game::ExcelManager excel{KO_DATA_ROOT, log};
  std::vector<std::string> species;
  Tables() {
    excel.Load();
    for (const auto* row : excel.GetExcel_roleList()) species.emplace_back(row->Key());
  }
};

Tables& Shared() {
  static Tables t;  // benchmark program only: loaded once for every case
  return t;
}

// A full player state as the section-entry reply carries it: 500 monsters,
// three squads, 20 chapters, item stacks of every kind and a gallery.
game::PlayerStateLoad FullState(const std::vector<std::string>& species) {
  game::PlayerStateLoad load;
  load.game = "魔王大人;12;1234567;8800;31411059800625;120;3456;7;1500;1;648;120;60;0;500;150;2000;33;4500;,1,3,5";
  load.squadDefault = "s1";
  // The squads name monsters by the ids given out below, 1001 to 1500, so every member exists: s1
  // takes 1001 to 1020, s2 1021 to 1035, and s3 repeats the first three.
  for (int i = 1; i <= 20; ++i) load.s1 += std::to_string(1000 + i) + ";";
  for (int i = 21; i <= 35; ++i) load.s2 += std::to_string(1000 + i) + ";";
  load.s3 = "1001;1002;1003";
  load.idleChapter = "20";
  load.idleWarId = "2013";
  load.idleTime = "20160501120000";
  load.idleFirst = "1";
  load.run = game::Value(3600);
  load.runj = game::Value(1800);
  for (int i = 0; i < 500; ++i) {
    // The fallback is a temporary, so the conditional yields a new string in either case and the
    // reference keeps it alive for this pass. The modulo reuses species when there are fewer than
    // 500.
    const std::string& sp = species.empty() ? std::string("10001") : species[i % species.size()];
    // Thirteen fields, as in BM_ParseUserMonster. For i = 37 the text is
    // 1038;sp;8;8;1;2;6;0;0;2;2;0;1, where sp is the species key. Only i = 0 has 1 and 4901 in the
    // eighth and ninth fields.
    load.role.push_back(std::to_string(1001 + i) + ";" + sp + ";" + std::to_string(1 + i % 30) + ";" +
                        std::to_string(1 + i % 10) + ";" + std::to_string(i % 2) + ";" + std::to_string(1 + i % 9) +
                        ";" + std::to_string(i % 31) + ";" + (i == 0 ? "1" : "0") + ";" + (i == 0 ? "4901" : "0") +
                        ";" + std::to_string(i % 7) + ";" + std::to_string(i % 5) + ";0;" + std::to_string(i % 3));
  }
  // Chapter 20 differs from the rest so that it agrees with idleChapter and idleWarId above.
  for (int c = 1; c <= 20; ++c) load.chapter.emplace_back(std::to_string(c), c < 20 ? "1;1" : "2013;2012");
  for (int i = 0; i < 10; ++i) {
    load.expbook.emplace_back(std::to_string(1001 + i), game::Value(std::to_string(5 + i)));
    load.goldbook.emplace_back(std::to_string(2001 + i), game::Value(std::to_string(3 + i)));
    load.reel.emplace_back(std::to_string(3001 + i), game::Value("1"));
    load.stone.emplace_back(std::to_string(4001 + i), game::Value(std::to_string(100 + i)));
    load.prop.emplace_back(std::to_string(5001 + i), game::Value("2"));
  }
  for (int i = 0; i < 6; ++i) load.magicbox.emplace_back(std::to_string(600 + i), game::Value("1"));
  for (size_t i = 0; i < species.size() && i < 200; ++i) load.gallery += species[i] + ";";
  load.skill = "4901;4902;4903;4904;4905";
  load.orderID = "900719925474099312;17";
  load.chgConfID = "3;5";
  load.roleCTime = "2016-05-01 10:00:00";
  return load;
}

void BM_LoadFullPlayerState(benchmark::State& state) {
  Tables& t = Shared();
  const game::PlayerStateLoad load = FullState(t.species);
  game::GameDataManager store(t.log, &t.excel);
  for (auto _ : state) {
    // The same store is loaded again each time, so all but the first pass load over a state
    // already there.
    store.LoadPlayerState(load);
    benchmark::DoNotOptimize(store.Monsters().get());
  }
}
BENCHMARK(BM_LoadFullPlayerState)->Unit(benchmark::kMicrosecond);

void BM_ParseUserMonster(benchmark::State& state) {
  const std::string text = "1001;10067;45;7;1;5;18;0;0;12;0;0;3";
  for (auto _ : state) benchmark::DoNotOptimize(game::GameDataManager::GetUserMonster(text).get());
}
BENCHMARK(BM_ParseUserMonster);

void BM_AllBattlePowerFullSquad(benchmark::State& state) {
  Tables& t = Shared();
  game::GameDataManager store(t.log, &t.excel);
  store.LoadPlayerState(FullState(t.species));
  int64_t power = 0;
  for (auto _ : state) {
    power = store.GetAllBattlePower();
    benchmark::DoNotOptimize(power);
  }
  state.counters["power"] = static_cast<double>(power);
  // The log is shared by the whole program, so this count includes lines from earlier cases and
  // runs.
  state.counters["log_lines"] = static_cast<double>(t.log.Lines().size());
}
BENCHMARK(BM_AllBattlePowerFullSquad);

void BM_SetGameItemStack(benchmark::State& state) {
  Tables& t = Shared();
  game::GameDataManager store(t.log, &t.excel);
  store.LoadPlayerState(FullState(t.species));
  int sign = 1;
  for (auto _ : state) {
    // The amounts alternate between 1 and -1, so they cancel over each pair of iterations however
    // many run.
    store.SetGameItem(game::Value(5010), game::Value(sign));  // the last stack of the last list
    sign = -sign;
  }
}
BENCHMARK(BM_SetGameItemStack);

}  // namespace
