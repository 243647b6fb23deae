// One frame of the client standing at the main hub: the host's frame loop
// (replies, timers, tweens, panel builds) and the logic it drives, with the
// top and bottom bar's idle clock running.
#include <benchmark/benchmark.h>

#include "bench/HubFixture.h"

namespace {

void BM_HubFrame(benchmark::State& state) {
  auto hub = bench::StartHub();
  if (!hub->error.empty()) {
    state.SkipWithError(hub->error.c_str());
    return;
  }
  for (auto _ : state) hub->h->Frame(1.0 / 30);
  state.counters["requests"] = static_cast<double>(hub->srv->RequestCount());
}
BENCHMARK(BM_HubFrame);

}  // namespace
