// Speed of the configuration table reader on the repository's table files:
// a lookup by key, and the stage scan that the idle clock runs twice a second.
// Skips when the table files are not there. KO_BENCH_DATA_ROOT, when set,
// names another data root (a folder holding Excel/).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"

namespace {

std::string DataRoot() {
  const char* env = std::getenv("KO_BENCH_DATA_ROOT");
  return env && *env ? env : KO_DATA_ROOT;
}

struct Loaded {
  host::Log log;
  game::ExcelManager xl{DataRoot(), log};
  bool ok = false;
  Loaded() { ok = xl.Load(); }
};

bool Ready(benchmark::State& state, const Loaded& d) {
  if (d.ok) return true;
  std::string why = d.log.Lines().empty() ? "tables not loaded" : d.log.Lines().back().text;
  state.SkipWithError(why.c_str());
  return false;
}

void Report(benchmark::State& state, const Loaded& d) {
  state.counters["tables_MB"] = static_cast<double>(d.xl.MemoryBytes()) / (1024.0 * 1024.0);
}

void BM_LookupByKeyNumber(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  std::vector<int64_t> ids;
  for (const auto* r : d.xl.GetExcel_roleList()) ids.push_back(static_cast<int64_t>(r->Number("MonsterId")));
  if (ids.empty()) return state.SkipWithError("no monsters");
  size_t i = 0;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_role(ids[i], "Name");
    benchmark::DoNotOptimize(v);
    if (++i == ids.size()) i = 0;
  }
  Report(state, d);
}
BENCHMARK(BM_LookupByKeyNumber);

void BM_LookupByKeyText(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  std::vector<std::string> ids;
  for (const auto* r : d.xl.GetExcel_roleList()) ids.emplace_back(r->Key());
  if (ids.empty()) return state.SkipWithError("no monsters");
  size_t i = 0;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_role(ids[i], "Name");
    benchmark::DoNotOptimize(v);
    if (++i == ids.size()) i = 0;
  }
}
BENCHMARK(BM_LookupByKeyText);

// Worst case: the last stage in file order, so every row is visited.
void BM_BattleScanAllStages(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  const auto& rows = d.xl.Table("Excel_battle")->Rows();
  if (rows.empty()) return state.SkipWithError("no stages");
  std::string last(rows.back().Get("ChapterName").value_or(""));
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battle(last, "ChapterId");
    benchmark::DoNotOptimize(v);
  }
  state.counters["stages"] = static_cast<double>(rows.size());
  Report(state, d);
}
BENCHMARK(BM_BattleScanAllStages);

// A stage code that no row has: a full scan with no match.
void BM_BattleScanMiss(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battle(99999, "ChapterId");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_BattleScanMiss);

void BM_BattleList(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battleList();
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_BattleList);

void BM_LoadAll(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  for (auto _ : state) {
    host::Log log;
    game::ExcelManager xl(DataRoot(), log);
    benchmark::DoNotOptimize(xl.Load());
  }
  Report(state, d);
  std::printf("configuration tables in memory: %zu bytes\n", d.xl.MemoryBytes());
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
