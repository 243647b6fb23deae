#include <benchmark/benchmark.h>

#include <string>

#include "Common/NetText.h"
#include "Common/functions.h"

namespace {

// A typical request: ten parameters, some with Chinese text and lists.
void BM_BuildQuery10(benchmark::State& state) {
  for (auto _ : state) {
    game::QueryBuilder q;
    q.Add("userID", int64_t{1000123})
        .Add("name", "魔王大人的妖怪")
        .Add("s1", "10001;10002;10003;10004;10005")
        .Add("s2", "10011;10012")
        .Add("s3", "")
        .Add("default", "s1")
        .Add("num", 20)
        .Add("price", 2.5)
        .Add("code", "AB12-cd34~ef")
        .Add("section", 34);
    benchmark::DoNotOptimize(q.Text().data());
  }
}
BENCHMARK(BM_BuildQuery10);

std::string MakeReply(size_t size) {
  std::string r = "7|{\"result\":\"200\",\"roles\":\"";
  int ucid = 1;
  while (r.size() < size - 2) {
    r += std::to_string(ucid++) + ";10023;30;5;0;2;12;0;0;15;0;0;0|";
  }
  r += "\"}";
  return r;
}

// The split every reply callback makes into message id and JSON text: it
// finds the first "|" and returns views on either side, so it costs the same
// whatever follows (the 4 KB reply is not read past its id; reading the text
// is the parsers' cost, timed below).
void BM_SplitReplyAtId(benchmark::State& state) {
  const std::string reply = MakeReply(4096);
  for (auto _ : state) {
    std::string_view msg = game::GetNetMsg(reply);
    auto data = game::GetNetData(reply);
    benchmark::DoNotOptimize(msg.data());
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_SplitReplyAtId);

// Splitting 4 KB of records into fields, as the record parsers do.
void BM_FormatTab4K(benchmark::State& state) {
  const std::string reply = MakeReply(4096);
  const std::string_view data = *game::GetNetData(reply);
  for (auto _ : state) {
    size_t fields = 0;
    for (const auto& record : game::FormatTab(data, '|')) fields += game::FormatTabView(record, ';').size();
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FormatTab4K);

}  // namespace

namespace {
// The same walk without building lists: the cost of the scan alone.
void BM_ForEachField4K(benchmark::State& state) {
  const std::string reply = MakeReply(4096);
  const std::string_view data = *game::GetNetData(reply);
  for (auto _ : state) {
    size_t fields = 0;
    game::ForEachField(data, '|', [&](std::string_view record) {
      game::ForEachField(record, ';', [&](std::string_view) { ++fields; });
    });
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ForEachField4K);
}  // namespace
