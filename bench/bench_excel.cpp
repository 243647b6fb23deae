// Speed of the configuration table reader on the repository's table files:
// loading all tables beside only reading and splitting the same bytes, a
// lookup by key, and the stage scan that the idle clock runs twice a second.
// Skips when the table files are not there. KO_BENCH_DATA_ROOT, when set,
// names another data root (a folder holding Excel/).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/ExcelManager.h"

namespace {

std::string DataRoot() {
  const char* env = std::getenv("KO_BENCH_DATA_ROOT");
  return env && *env ? env : KO_DATA_ROOT;
}

struct Loaded {
  host::Log log;
  game::ExcelManager xl{DataRoot(), log};
  bool ok = false;
  Loaded() { ok = xl.Load(); }
};

bool Ready(benchmark::State& state, const Loaded& d) {
  if (d.ok) return true;
  std::string why = d.log.Lines().empty() ? "tables not loaded" : d.log.Lines().back().text;
  state.SkipWithError(why.c_str());
  return false;
}

void Report(benchmark::State& state, const Loaded& d) {
  state.counters["tables_MB"] = static_cast<double>(d.xl.MemoryBytes()) / (1024.0 * 1024.0);
}

void BM_LookupByKeyNumber(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  std::vector<int64_t> ids;
  for (const auto* r : d.xl.GetExcel_roleList()) ids.push_back(static_cast<int64_t>(r->Number("MonsterId")));
  if (ids.empty()) return state.SkipWithError("no monsters");
  // Every lookup must find its value, or the miss path is what gets timed.
  for (int64_t id : ids)
    if (!d.xl.GetExcel_role(id, "MonsterName")) return state.SkipWithError("a monster without MonsterName");
  size_t i = 0;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_role(ids[i], "MonsterName");
    benchmark::DoNotOptimize(v);
    if (++i == ids.size()) i = 0;
  }
  Report(state, d);
}
BENCHMARK(BM_LookupByKeyNumber);

void BM_LookupByKeyText(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  std::vector<std::string> ids;
  for (const auto* r : d.xl.GetExcel_roleList()) ids.emplace_back(r->Key());
  if (ids.empty()) return state.SkipWithError("no monsters");
  size_t i = 0;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_role(ids[i], "MonsterName");
    benchmark::DoNotOptimize(v);
    if (++i == ids.size()) i = 0;
  }
}
BENCHMARK(BM_LookupByKeyText);

// Worst case: the last stage in file order, so every row is visited.
void BM_BattleScanAllStages(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  const auto& rows = d.xl.Table("Excel_battle")->Rows();
  if (rows.empty()) return state.SkipWithError("no stages");
  std::string last(rows.back().Get("ChapterName").value_or(""));
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battle(last, "ChapterId");
    benchmark::DoNotOptimize(v);
  }
  state.counters["stages"] = static_cast<double>(rows.size());
  Report(state, d);
}
BENCHMARK(BM_BattleScanAllStages);

// A stage code that no row has: a full scan with no match.
void BM_BattleScanMiss(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battle(99999, "ChapterId");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_BattleScanMiss);

void BM_BattleList(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  for (auto _ : state) {
    auto v = d.xl.GetExcel_battleList();
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_BattleList);

// The floor for loading: read each loaded table file with one read and split
// it into lines and each line into its quoted fields (names and values), as
// views into the bytes: no unescaping, no checks, and the views of a line are
// dropped at the next.
struct ReadSplit {
  size_t lines = 0;
  size_t fields = 0;
  size_t bytes = 0;
};

bool ReadAndSplitAll(const std::string& root, std::string& buf, std::vector<std::string_view>& fields, ReadSplit& out) {
  out = {};
  for (const auto& t : game::ExcelManager::LoadedTables()) {
    const std::string path = root + "/Excel/" + std::string(t.name) + ".jsonl";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      return false;
    }
    const size_t want = static_cast<size_t>(st.st_size);
    if (buf.size() < want) buf.resize(want);
    size_t size = 0;
    while (size < want) {
      ssize_t n = ::read(fd, buf.data() + size, want - size);
      if (n <= 0) break;
      size += static_cast<size_t>(n);
    }
    ::close(fd);
    out.bytes += size;
    const char* p = buf.data();
    const char* end = p + size;
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!eol) eol = end;
      fields.clear();
      bool quoted = false;
      const char* fieldStart = nullptr;
      for (const char* c = p; c < eol; ++c) {
        if (quoted) {
          if (*c == '\\') {
            ++c;
          } else if (*c == '"') {
            fields.emplace_back(fieldStart, static_cast<size_t>(c - fieldStart));
            quoted = false;
          }
        } else if (*c == '"') {
          quoted = true;
          fieldStart = c + 1;
        }
      }
      benchmark::DoNotOptimize(fields.data());
      out.fields += fields.size();
      ++out.lines;
      p = eol + 1;
    }
  }
  return true;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ReadAndSplitAll(benchmark::State& state) {
  const std::string root = DataRoot();
  std::string buf;
  std::vector<std::string_view> fields;
  ReadSplit rs;
  if (!ReadAndSplitAll(root, buf, fields, rs)) return state.SkipWithError("table files not readable");
  double fastest = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadAndSplitAll(root, buf, fields, rs));
    const double s = Seconds(start);
    state.SetIterationTime(s);
    fastest = std::min(fastest, s);
  }
  state.counters["min_ms"] = fastest * 1e3;
  state.counters["lines"] = static_cast<double>(rs.lines);
  state.counters["fields"] = static_cast<double>(rs.fields);
  state.counters["MB"] = static_cast<double>(rs.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadAndSplitAll)->Unit(benchmark::kMillisecond)->UseManualTime();

// All loaded tables, as start-up loads them (a fresh manager each time; its
// destruction at exit is not timed). Each iteration also reads and splits the
// same files, untimed, right before the load, so the ratio to the baseline
// compares runs made under the same conditions: x_read_split compares the
// fastest of each, x_mean the totals. The fastest is the figure least
// disturbed by other work on a shared machine.
void BM_LoadAll(benchmark::State& state) {
  Loaded d;
  if (!Ready(state, d)) return;
  const std::string root = DataRoot();
  std::string buf;
  std::vector<std::string_view> fields;
  ReadSplit rs;
  double fastest = 1e9, fastestBase = 1e9, total = 0, totalBase = 0;
  for (auto _ : state) {
    auto base = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadAndSplitAll(root, buf, fields, rs));
    const double b = Seconds(base);
    host::Log log;
    auto xl = std::make_unique<game::ExcelManager>(root, log);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(xl->Load());
    const double s = Seconds(start);
    state.SetIterationTime(s);
    fastest = std::min(fastest, s);
    fastestBase = std::min(fastestBase, b);
    total += s;
    totalBase += b;
  }
  state.counters["min_ms"] = fastest * 1e3;
  state.counters["base_min_ms"] = fastestBase * 1e3;
  state.counters["x_read_split"] = fastest / fastestBase;
  state.counters["x_mean"] = total / totalBase;
  Report(state, d);
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
