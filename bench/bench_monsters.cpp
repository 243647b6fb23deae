// The owned-monster list over a large roster: opening it sorted by power
// (panel built, roster filtered and sorted, the first rows drawn, the pane
// filled for the automatic selection), and the listing rule alone.
#include <benchmark/benchmark.h>

#include <string>

#include "Controller/MonsterListCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterListPanel.h"
#include "bench/MonsterRoster.h"
#include "host/Host.h"

namespace {

struct Fixture {
  host::Host host;
  game::Runtime rt{host};
  bool ok = false;

  explicit Fixture(int monsters) {
    if (!rt.LoadTables()) return;
    auto& ctrls = rt.Get<game::CtrlManager>();
    ctrls.Init();
    game::PlayerStateLoad load = bench::MonsterRoster(monsters, "2000");
    load.gallery = "12003";
    rt.Data().LoadPlayerState(load);
    ok = true;
  }
};

// Opening the list, then switching it to the power sort as the filter window
// does: the time of a list that shows the roster sorted by power.
void BM_OpenMonsterListByPower(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = f.rt.Get<game::CtrlManager>();
  auto& list = f.rt.Get<game::MonsterListCtrl>();
  auto& ui = f.rt.Get<game::SceneUIManager>();
  for (auto _ : state) {
    f.host.Dispatch([&] {
      ctrls.Open("MonsterList");
    });
    list.SetSort(game::MonsterListPanel::SortType::SortBattlePower);
    list.Rebuild();
    state.PauseTiming();
    if (ui.StackPanels().size() != 1) state.SkipWithError("not opened");
    ui.DelAllPanel();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMonsterListByPower)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_MonsterListRowsByPower(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(game::MonsterListCtrl::BuildRows(f.rt.Data(), f.rt.Excel(), 0,
                                                              game::MonsterListPanel::SortType::SortBattlePower));
}
BENCHMARK(BM_MonsterListRowsByPower)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
