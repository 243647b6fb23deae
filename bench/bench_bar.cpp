// One tick of the idle clock with the bar shown over the hub: the stage's
// rates looked up, experience and gold stored, the top strip drawn twice
// (squad power included) and both idle counters advanced.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Controller/PublicCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "host/Host.h"

namespace {

// The hub, built from the sample template under the hub's panel name.
class HubStandIn : public game::ScreenController {
 public:
  explicit HubStandIn(game::Runtime& rt) : ScreenController(rt, "Sample") {}
  void OnCreate(host::ObjRef obj) override {
    rt_.Host().scene.SetName(obj, "MainPanel");
    rt_.Get<game::SceneUIManager>().AddPanel(obj, game::SceneUIManager::kClear);
    Keep(obj);
  }
};

void BM_IdleClockTick(benchmark::State& state) {
  host::Host host;
  game::Runtime rt(host);
  if (!rt.LoadTables()) {
    state.SkipWithError("tables did not load");
    return;
  }
  host.clock.SetDeviceMillis(1'700'000'000'000);
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  HubStandIn hub(rt);
  ctrls.AddCtrl("Main", hub);

  game::PlayerStateLoad load;
  load.game = "魔王;1;1200;100;5000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1";
  load.squadDefault = "s1";
  load.s1 = "1;2;3";
  load.role = {"1;10001;30;3;1;1;2;1;0;0;0;0;0", "2;10002;20;2;0;0;1;0;0;0;0;0;0",
               "3;10003;10;1;0;0;0;0;0;0;0;0;0"};
  load.chapter = {{"1", "1;0"}, {"2", "213;0"}};
  load.idleChapter = "2";
  load.idleWarId = "213";
  load.idleTime = "0";
  load.idleFirst = "1";
  rt.Data().LoadPlayerState(load);
  host.Dispatch([&] { ctrls.Open("Main"); });
  auto& bar = rt.Get<game::PublicCtrl>();
  if (!bar.BarAlive()) {
    state.SkipWithError("no bar");
    return;
  }
  bar.TimerUpdate();  // the first tick
  for (auto _ : state) {
    host.clock.Advance(1.0);
    bar.TimerUpdate();
  }
  benchmark::DoNotOptimize((*rt.Data().UserData())[game::UserGameData::Experience].num());
}
BENCHMARK(BM_IdleClockTick);

}  // namespace
