// One frame of the whole host loop with a realistic load: 300 live objects,
// 20 running tweens and 10 repeating timers.
#include <benchmark/benchmark.h>

#include "host/Host.h"

static void BM_HostFrame(benchmark::State& state) {
  host::HostOptions o;
  host::Host h(o);
  host::ObjRef root = h.scene.Find("UIRoot");
  std::vector<host::ObjRef> objs;
  // Every tenth object hangs from the root, the others from one up to six places before the
  // newest: Obj_13 goes under Obj_6. The second modulo keeps the index valid while the list is
  // short.
  for (int i = 0; objs.size() < 300; ++i) {
    host::ObjRef parent = objs.empty() || i % 10 == 0 ? root : objs[objs.size() - 1 - (i % 7) % objs.size()];
    objs.push_back(h.scene.Create("Obj_" + std::to_string(i), parent));
  }
  for (int i = 0; i < 20; ++i) {
    // Takes every 15th object, 0 to 285, so no object carries two tweens.
    auto* t = h.scene.AddTween(objs[static_cast<size_t>(i) * 15], i % 2 ? host::TweenKind::Scale : host::TweenKind::Position);
    t->to = {100, 50, 0};
    t->duration = 1;
    // PingPong keeps the tweens running past their one second, however many frames are measured.
    t->style = host::TweenStyle::PingPong;
  }
  int fired = 0;
  std::vector<host::RepeatTimer> timers;
  for (int i = 0; i < 10; ++i) {
    timers.push_back(h.scheduler.CreateTimer(i % 2 ? 1.0 : 0.1, -1, [&] { fired++; }));
    timers.back().Start();
  }
  for (auto _ : state) h.Frame(1.0 / 60);
  benchmark::DoNotOptimize(fired);
  state.counters["objects"] = static_cast<double>(h.scene.LiveCount());
}
BENCHMARK(BM_HostFrame);
