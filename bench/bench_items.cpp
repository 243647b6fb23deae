// Opening the bag over a large stock: 300 item stacks spread over the item
// lists (every item the tables put in the idle bag, the resources and the
// tower bag, the rest ids the tables do not know, which the bag leaves out),
// the idle bag at its largest priced size. The time covers the build of the
// window, its three grids and their first redraw, and the switch through
// the other two tabs.
#include <benchmark/benchmark.h>

#include <string>

#include "Common/define.h"
#include "Controller/WndPackageCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "bench/MonsterRoster.h"
#include "host/Host.h"

namespace {

constexpr size_t kStacks = 300;

struct Fixture {
  host::Host host;
  game::Runtime rt{host};
  bool ok = false;
  size_t stacks = 0;

  Fixture() {
    if (!rt.LoadTables()) return;
    rt.Get<game::CtrlManager>().Init();
    game::PlayerStateLoad load = bench::MonsterRoster(10, "60");
    load.game = "魔王;1;1200;100;5000;30;10;0;1;0;0;105;20;0;60;60;0;3;7;,1";
    auto add = [&](int64_t id, int64_t count) {
      game::PlayerStateLoad::IdCounts* list = game::IsExpBookId(id)    ? &load.expbook
                                              : game::IsGoldBookId(id) ? &load.goldbook
                                              : game::IsReelId(id)     ? &load.reel
                                              : game::IsMagicBoxId(id) ? &load.magicbox
                                              : game::IsStoneId(id)    ? &load.stone
                                              : game::IsPropId(id)     ? &load.prop
                                                                       : nullptr;
      if (!list || stacks >= kStacks) return;
      for (const auto& [key, value] : *list)
        if (key == std::to_string(id)) return;
      list->emplace_back(std::to_string(id), game::Value(count));
      ++stacks;
    };
    for (const game::ExcelRow* row : rt.Excel().GetExcel_GamePropList()) {
      const std::string group(row->Get("Group").value_or(""));
      if (group == "1" || group == "2" || group == "3")
        add(static_cast<int64_t>(game::ReadNumber(row->Get("ItemId").value_or(""))), 1 + stacks % 3);
    }
    for (int64_t id = 1001; stacks < kStacks && id < 3000; ++id) add(id, 1);
    rt.Data().LoadPlayerState(load);
    ok = stacks == kStacks;
  }
};

void BM_OpenBagOverItsThreeTabs(benchmark::State& state) {
  Fixture f;
  if (!f.ok) {
    state.SkipWithError("tables did not load");
    return;
  }
  auto& ctrls = f.rt.Get<game::CtrlManager>();
  auto& ui = f.rt.Get<game::SceneUIManager>();
  f.host.Dispatch([&] { ctrls.Open("Main"); });
  for (auto _ : state) {
    f.host.Dispatch([&] { ctrls.Open("WndPackage"); });
    host::ObjRef bag = f.host.scene.Find("UIRoot/WndPackagePanel");
    for (const char* tab : {"Tab_ResPackage", "Tab_TowerPackage"})
      f.host.Click(f.host.scene.FindChild(bag, std::string("Anchor_Center/Panel/Sp_Bg/") + tab));
    state.PauseTiming();
    if (bag.IsNull()) state.SkipWithError("not opened");
    ui.ExitWndPanel(bag);
    f.host.log.Clear();
    state.ResumeTiming();
  }
  state.counters["stacks"] = static_cast<double>(f.stacks);
}
BENCHMARK(BM_OpenBagOverItsThreeTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
