// The monster picker over a large roster: opening it (panel built, roster
// filtered and sorted, the first rows drawn) and one scroll step of its
// recycling list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Controller/SelMonsterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "View/SelMonsterPanel.h"
#include "bench/MonsterRoster.h"
#include "host/Host.h"
#include "host/scene/KoUIWrapContent.h"

namespace {

// The transfer screen, built from the sample template under its panel name:
// the picker lists every monster but the leader for it.
class OpenerStandIn : public game::ScreenController {
 public:
  explicit OpenerStandIn(game::Runtime& rt) : ScreenController(rt, "Sample") {}
  void OnCreate(host::ObjRef obj) override {
    // The opener is told apart by its panel name, so the Sample template is renamed before it is
    // registered; BM_PickerRows passes the same name.
    rt_.Host().scene.SetName(obj, "MonsterTransferPanel");
    rt_.Get<game::SceneUIManager>().AddPanel(obj, game::SceneUIManager::kClear);
    Keep(obj);
  }
};

// Member order matters: rt is built on host and opener on rt, so they are constructed in that
// order and destroyed in reverse.
struct Fixture {
  host::Host host;
  game::Runtime rt{host};
  OpenerStandIn opener{rt};
  bool ok = false;

  explicit Fixture(int monsters) {
    if (!rt.LoadTables()) return;
    auto& ctrls = rt.Get<game::CtrlManager>();
    ctrls.Init();
    ctrls.AddCtrl("MonsterTransfer", opener);
    game::PlayerStateLoad load = bench::MonsterRoster(monsters, "100");
    rt.Data().LoadPlayerState(load);
    host.Dispatch([&] { ctrls.Open("MonsterTransfer"); });
    ok = true;
  }
};

void BM_OpenPicker(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = f.rt.Get<game::CtrlManager>();
  auto& ui = f.rt.Get<game::SceneUIManager>();
  for (auto _ : state) {
    f.host.Dispatch([&] { ctrls.Open("SelMonster"); });
    state.PauseTiming();
    if (ui.GetCurOpenPanel() == ui.GetPreOpenPanel() && ui.StackPanels().size() != 2) state.SkipWithError("not opened");
    ui.ExitPanel();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenPicker)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PickerScrollStep(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  f.host.Dispatch([&] { f.rt.Get<game::CtrlManager>().Open("SelMonster"); });
  auto& view = f.rt.Get<game::SelMonsterPanel>();
  host::KoUIWrapContent wrap(f.host.scene, f.host.methods);
  // The furthest offset used: n rows give n - 9 row heights, so 1999 rows end at 1990. The cast
  // precedes the subtraction because size() is unsigned and would wrap below nine rows. With nine
  // rows or fewer, each iteration would only rewind.
  const double end = game::SelMonsterPanel::kItemHeight * (static_cast<double>(view.m_UserAllMonsterTab.size()) - 9);
  double offset = 0;
  for (auto _ : state) {
    offset += game::SelMonsterPanel::kItemHeight;  // one row further: one row object refilled
    if (offset > end) {
      // The jump back to the top is untimed, yet its iteration still counts: about one in n - 8.
      state.PauseTiming();
      offset = 0;
      wrap.SetScrollOffset(view.Grid_Monster, 0);
      state.ResumeTiming();
      continue;
    }
    wrap.SetScrollOffset(view.Grid_Monster, offset);
  }
}
BENCHMARK(BM_PickerScrollStep)->Arg(2000);
}  // namespace

namespace {

// Times BuildRows alone, without opening the picker; destroying its result is part of the figure.
void BM_PickerRows(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  game::SelMonsterCtrl::ListInput in;
  in.opener = "MonsterTransferPanel";
  for (auto _ : state) benchmark::DoNotOptimize(game::SelMonsterCtrl::BuildRows(f.rt.Data(), f.rt.Excel(), in));
}
BENCHMARK(BM_PickerRows)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
