// The request glue's own text work: building a request's query of ten pairs
// with percent-encoding, and splitting a 4 KB reply into its message id and
// JSON text and reading it as the reply callbacks do.
#include <benchmark/benchmark.h>

#include <string>

#include "Common/NetText.h"
#include "host/NumberText.h"
#include "host/native/KoJsonManager.h"

namespace {

void BM_BuildQueryTenPairs(benchmark::State& state) {
  const std::string nick = "魔王大人&=%+;";
  const std::string squad = "1201;1202;1203;1204;1205";
  int64_t uid = 10013;
  for (auto _ : state) {
    game::QueryBuilder q;
    q.Add("userID", uid)
        .Add("sectionID", 34)
        .Add("session", "a1b2c3d4e5f6-0718293a4b5c")
        .Add("name", nick)
        .Add("default", "s1")
        .Add("s1", squad)
        .Add("s2", "")
        .Add("s3", "1301;1302")
        .Add("warID", 5035)
        .Add("cdkey", "GIFT 2016+code");
    std::string text = q.Take();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildQueryTenPairs);

// An "EnterSection"-like reply of about 4 KB: a player record, a roster of
// monster records, item maps and the squads.
std::string FourKilobyteReply() {
  std::string json = "{\"result\":\"200\",\"game\":\"魔王;3;123456;789;4567890;50;1200;2;400;0;0;60;8;5;200;100;0;3;40;1,2\",";
  json += "\"role\":[";
  for (int i = 0; json.size() < 3300; ++i) {
    if (i) json += ',';
    json += '"';
    json += host::NumberText(int64_t{100000 + i});
    json += ';';
    json += host::NumberText(int64_t{10001 + i % 60});
    json += ";30;3;0;1;5;0;0;1200;900;300;15\"";
  }
  json += "],\"expbook\":{\"1001\":\"3\",\"1002\":\"9\",\"1003\":\"12\"},\"stone\":{\"4001\":\"5\",\"4002\":\"1\"},";
  json += "\"sudoku\":{\"default\":\"s1\",\"s1\":\"100000;100001;100002\",\"s2\":\"\",\"s3\":\"\"},";
  json += "\"timer\":{\"chapter\":\"3\",\"timer\":\"312\",\"t\":\"20160301120000\",\"f\":\"1\"},";
  json += "\"run\":\"12\",\"runj\":\"3\",\"session\":\"a1b2c3d4e5f6\"";
  const size_t target = 4096 - 3;  // with "7|" and the closing brace
  if (json.size() < target) json.append(target - json.size(), ' ');
  json += '}';
  std::string reply = "7|";
  reply += json;
  return reply;
}

void BM_SplitAndParseReply4K(benchmark::State& state) {
  const std::string reply = FourKilobyteReply();
  host::KoJsonManager json;
  for (auto _ : state) {
    std::string_view id = game::GetNetMsg(reply);
    auto data = game::GetNetData(reply);
    auto obj = json.ToObject(data ? *data : std::string_view());
    auto result = json.GetJsonRootString(obj, "result");
    auto roles = json.GetJsonRootData(obj, "role");
    std::string first = json.GetJsonString(roles, 0);
    benchmark::DoNotOptimize(id);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(first);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_SplitAndParseReply4K);

}  // namespace
