// The fusion screen's recipe search: one main monster against each of 2,000
// owned monsters as the vice, over the shipped fusion table. Target: under
// 1 ms for the whole sweep, the index included (the first search of a run
// builds it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/FusionRules.h"
#include "Logic/GameDataManager.h"
#include "MonsterRoster.h"
#include "host/Log.h"

namespace {

std::string DataRoot() {
  const char* env = std::getenv("KO_BENCH_DATA_ROOT");
  return env && *env ? env : KO_DATA_ROOT;
}

struct Loaded {
  host::Log log;
  game::ExcelManager xl{DataRoot(), log};
  std::vector<int64_t> vices;
  bool ok = false;
  Loaded() {
    ok = xl.Load();
    for (const std::string& rec : bench::MonsterRoster(2001, "3000").role)
      vices.push_back((*game::GameDataManager::GetUserMonster(rec))[game::UserMonster::MonsterID].i64());
    vices.erase(vices.begin());  // the leader
  }
};

int64_t Sweep(const game::FusionRecipes& recipes, const std::vector<int64_t>& vices) {
  int64_t found = 0;
  for (int64_t v : vices) found += recipes.SearchMonsters(10187, v).Found();
  return found;
}

void BM_RecipeSearchAgainst2000Owned(benchmark::State& state) {
  static Loaded d;
  if (!d.ok) return state.SkipWithError("tables not loaded");
  const game::FusionRecipes recipes(d.xl);
  Sweep(recipes, d.vices);  // the index, built once per run
  for (auto _ : state) benchmark::DoNotOptimize(Sweep(recipes, d.vices));
  state.counters["owned"] = static_cast<double>(d.vices.size());
}
BENCHMARK(BM_RecipeSearchAgainst2000Owned)->Unit(benchmark::kMicrosecond);

void BM_RecipeSearchAgainst2000OwnedFreshIndex(benchmark::State& state) {
  static Loaded d;
  if (!d.ok) return state.SkipWithError("tables not loaded");
  for (auto _ : state) {
    const game::FusionRecipes recipes(d.xl);
    benchmark::DoNotOptimize(Sweep(recipes, d.vices));
  }
}
BENCHMARK(BM_RecipeSearchAgainst2000OwnedFreshIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
