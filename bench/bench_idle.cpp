// One frame of the idle adventure screen: the scrolling scenery with the
// squad's five models and ten enemies on the scene (five walking, five in
// flight), and the screen's 0.1 s tick with the boss countdown and drop
// counter refresh, stepped through the host's frame loop.
#include <benchmark/benchmark.h>

#include "Controller/GameIdleCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "View/GameIdlePanel.h"
#include "View/IdleScenery.h"
#include "bench/MonsterRoster.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace {

void BM_IdleFrame(benchmark::State& state) {
  host::Host host;
  game::Runtime rt{host};
  if (!rt.LoadTables()) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  game::PlayerStateLoad load = bench::MonsterRoster(20, "100");
  load.chapter = {{"1", "112;0"}};
  rt.Data().LoadPlayerState(load);
  host.Dispatch([&] { ctrls.Open(game::CtrlName::GameIdle); });
  auto& view = rt.Get<game::GameIdlePanel>();
  auto& scenery = rt.Get<game::GameIdleCtrl>().Scenery();
  if (view.Object().IsNull() || scenery.MonsterObjTab().size() != 5) {
    state.SkipWithError("idle screen not built");
    return;
  }
  // Ten enemies that stay on the scene: walkers far from the squad, fliers
  // with no sideways step, so every frame does the whole motion work.
  scenery.LoadMonsterList(1);
  for (int i = 0; i < 5; ++i) scenery.CreateMonsters(1);  // with their models
  while (scenery.Walking().size() + scenery.Flying().size() < 10) {
    auto e = game::IdleScenery::MotionValues(0, 160, 120, 6);
    e.gm = host.scene.Clone(view.MonsterChildTemplate, view.Grid_IdleMonster_Enermy);
    host.scene.SetLocalPosition(e.gm, host::Vec3{-200, 0, 0});
    scenery.WalkingMut().push_back(e);
  }
  for (size_t i = 0; i < 5 && i < scenery.Walking().size(); ++i) {
    auto e = scenery.WalkingMut().back();
    scenery.WalkingMut().pop_back();
    e.b = 0;
    host.scene.SetLocalPosition(e.gm, host::Vec3{100, 50, 0});
    scenery.FlyingMut().push_back(e);
  }
  for (auto& e : scenery.WalkingMut()) e.movestep = 0, host.scene.SetLocalPosition(e.gm, host::Vec3{-200, 0, 0});
  for (auto _ : state) {
    // 0.1 s per frame: the screen's timer ticks every frame.
    host.Frame(0.1);
  }
  state.counters["enemies"] = static_cast<double>(scenery.Walking().size() + scenery.Flying().size());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
