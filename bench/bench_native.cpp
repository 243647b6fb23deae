/*
 * Times two host pieces on their own, the JSON reader and the timer scheduler. One reply text is
 * built before the timed loop, and each iteration then parses it whole and looks up twenty of its
 * root keys. The scheduler benchmarks start ten timers up front and time Step alone, first with
 * mixed intervals and a short step, then with a step as long as the interval.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "host/loop/Scheduler.h"
#include "host/native/KoJsonManager.h"

namespace {

// A reply of about 4 KB shaped like a section entry: scalars, a roster map
// and an item list.
std::string MakeReply() {
  std::string s = R"({"result":"200","uid":"1001","session":"a1b2c3d4e5f6","section":"3","nw":"0",)"
                  R"("UserGameData":"魔王;5;120000;3000;450000;120;80;3;2;0;0;100;20;30;200;120;0;0;0;1,2",)";
  // The LL suffix matters: the sum has 19 digits, too many for a 32-bit int. Each entry ends in a
  // comma, so "monsters" can follow directly.
  for (int i = 0; i < 14; ++i) s += "\"k" + std::to_string(i) + "\":\"" + std::to_string(1000000000000000000LL + i) + "\",";
  s += "\"monsters\":{";
  for (int i = 0; i < 46; ++i) {
    // Here the comma goes before each entry but the first, since a trailing one would be invalid
    // JSON.
    if (i) s += ",";
    const std::string id = std::to_string(50000 + i);
    s.append("\"").append(id).append("\":\"").append(id).append(";10023;45;3;1;2;0;0;0;1520.5;980;120;0.15\"");
  }
  s += "},\"items\":[";
  for (int i = 0; i < 30; ++i) {
    if (i) s += ",";
    // Keys and values are bare numbers here, unlike the quoted scalars above: i = 2 gives key 1003
    // and value 6.
    s += "{\"key\":" + std::to_string(1001 + i) + ",\"value\":" + std::to_string(i * 3) + "}";
  }
  s += "]}";
  return s;
}

void BM_ParseReplyAndRead20Keys(benchmark::State& state) {
  const std::string reply = MakeReply();
  host::KoJsonManager json;
  const char* keys[20] = {"result", "uid", "session", "section", "nw", "UserGameData", "k0", "k1", "k2", "k3",
                          "k4",     "k5",  "k6",      "k7",      "k8", "k9",           "k10", "k11", "k12", "k13"};
  for (auto _ : state) {
    auto root = json.ToObject(reply);
    size_t total = 0;
    // The lengths are summed so that the lookups have a used result; a key that is not found adds
    // 0.
    for (const char* k : keys) total += json.GetJsonRootString(root, k).value_or("").size();
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ParseReplyAndRead20Keys);

void BM_SchedulerStep10Timers(benchmark::State& state) {
  host::Scheduler s;
  int fired = 0;
  std::vector<host::RepeatTimer> timers;
  for (int i = 0; i < 10; ++i) {
    // Odd timers run at 0.1 s and even ones at 1 s. With steps of 1/60 s a 0.1 s timer comes due
    // about every sixth step, so many steps fire nothing.
    timers.push_back(s.CreateTimer(i % 2 ? 0.1 : 1.0, -1, [&] { ++fired; }));
    timers.back().Start();
  }
  for (auto _ : state) s.Step(1.0 / 60);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerStep10Timers);

// Every step fires all ten timers.
void BM_SchedulerStep10TimersAllDue(benchmark::State& state) {
  host::Scheduler s;
  int fired = 0;
  std::vector<host::RepeatTimer> timers;
  for (int i = 0; i < 10; ++i) {
    timers.push_back(s.CreateTimer(0.1, -1, [&] { ++fired; }));
    timers.back().Start();
  }
  for (auto _ : state) s.Step(0.1);
  benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerStep10TimersAllDue);

}  // namespace
