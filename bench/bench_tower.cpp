// One tick of the tower screen's 1 s timer with all eight cards drawn: the
// stamina counting toward its next point, a devil event counting down on
// card 8 and a soul collection counting down on its card.
#include <benchmark/benchmark.h>

#include "Controller/TowerMainCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "View/TowerMainPanel.h"
#include "host/Host.h"

namespace {

void BM_TowerTick(benchmark::State& state) {
  host::Host host;
  game::Runtime rt(host);
  if (!rt.LoadTables()) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  game::PlayerStateLoad load;
  load.game = "魔王;1;1200;100;5000;30;10;0;2100;0;0;50;20;0;100;100;0;3;7;,1";
  load.squadDefault = "s1";
  load.s1 = "1";
  load.role = {"1;10001;30;3;1;1;2;1;0;0;0;0;0"};
  load.chapter = {{"1", "1;1"}, {"2", "213;0"}};
  load.idleChapter = "2";
  load.idleWarId = "213";
  rt.Data().LoadPlayerState(load);
  host.Dispatch([&] { ctrls.Open("TowerMain"); });
  host.Frame(1.0 / 30);
  auto& view = rt.Get<game::TowerMainPanel>();
  auto& tower = rt.Get<game::TowerMainCtrl>();
  // Two fiends, every soul deposited, 4008 being collected, a devil challenge.
  host.Dispatch([&] {
    view.TowerInfoTab = game::GetTowerInfo("1;3;2;4;4;4;12;1;2;3;4;5;6;4008;0;105;0;3;2");
    view.CurSelFloor = 4;
    view.CurVit = 40;
    tower.InitPanel();
  });
  for (int i = 1; i <= game::MaxEventNum; ++i)
    if (!host.scene.IsAlive(view.SpCardEventObjTab[i])) {
      state.SkipWithError("the cards were not built");
      return;
    }
  int64_t n = 0;
  for (auto _ : state) {
    tower.TimerUpdate();
    // Keep every clock running: the event short of its end, the stamina short of its limit.
    if (++n % 3000 == 0) {
      view.EventTime = 0;
      view.CurVit = 40;
    }
  }
  benchmark::DoNotOptimize(view.SoulTime);
}
BENCHMARK(BM_TowerTick);

}  // namespace
