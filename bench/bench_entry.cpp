// The section entry from the reply text to a filled player state: the JSON
// read, the extraction of the player-state texts and the load into the store.
#include <benchmark/benchmark.h>

#include <string>

#include "Controller/SelServerCtrl.h"
#include "Logic/GameDataManager.h"
#include "host/Log.h"
#include "host/native/JsonNode.h"
#include "host/native/KoJsonManager.h"

namespace {

// An "EnterSection" reply of a seasoned player: 500 monsters, 50 opened
// chapters, full item lists, a long gallery and pending orders.
std::string BigReply() {
  std::string j = R"(7|{"result":"200","game":"魔王大人;12;1234567;8800;31411059800625;120;3456;7;1500;1;648;120;60;0;500;150;2000;33;4500;1,3,5",)";
  j += R"("sudoku":{"default":"s1","s1":")";
  for (int i = 1; i <= 20; ++i) j.append(std::to_string(i)).append(i < 20 ? ";" : "");
  j += R"(","s2":"21;22;23","s3":""},"timer":{"chapter":"50","timer":"5013","t":"1462104000","f":"1"},"run":3600,"runj":1800,)";
  // Appends one object member whose keys count up from `from` and whose values are bare numbers
  // from 3 up: magicbox becomes "600":3 to "605":8. It ends with a comma, so another member has to
  // follow each call.
  auto map = [&](const char* key, int from, int n) {
    j += std::string("\"") + key + "\":{";
    for (int i = 0; i < n; ++i) {
      if (i) j += ',';
      j.append("\"").append(std::to_string(from + i)).append("\":").append(std::to_string(i + 3));
    }
    j += "},";
  };
  map("expbook", 1001, 20);
  map("goldbook", 2001, 20);
  map("reel", 3001, 30);
  map("magicbox", 600, 6);
  map("stone", 4001, 20);
  j += R"("role":[)";
  // Each record has 13 fields split by semicolons; the first is
  // "1;10002;2;2;0;2;5;1;4901;10;20;30;40". The second field wraps after 300 values, so record 301
  // carries 10002 again, and only record 1 has "1;4901" in place of "0;0".
  for (int i = 1; i <= 500; ++i) {
    if (i > 1) j += ',';
    j.append("\"").append(std::to_string(i)).append(";").append(std::to_string(10001 + i % 300)).append(";");
    j.append(std::to_string(1 + i % 30)).append(";").append(std::to_string(1 + i % 10)).append(";0;");
    j.append(std::to_string(1 + i % 9)).append(";5;").append(i == 1 ? "1;4901" : "0;0").append(";10;20;30;40\"");
  }
  j += R"(],"chapter":{)";
  // Chapters 1 to 49 get "1;1". Chapter 50 gets "5013;0", in step with the timer object above,
  // which names chapter 50 and 5013.
  for (int c = 1; c <= 50; ++c) {
    if (c > 1) j += ',';
    j.append("\"").append(std::to_string(c)).append("\":\"").append(c < 50 ? "1;1" : "5013;0").append("\"");
  }
  j += R"(},"gallery":")";
  for (int i = 0; i < 300; ++i) j.append(i ? ";" : "").append(std::to_string(10001 + i));
  j += R"(","skill":")";
  for (int i = 0; i < 20; ++i) j.append(i ? ";" : "").append(std::to_string(4901 + i));
  j += "\",";
  map("prop", 5001, 50);
  j += R"("orderID":"900001;900002","chgConfID":"2;3","roleCTime":"2016-03-01 12:00:00"})";
  return j;
}

void BM_EnterSectionReplyToPlayerState(benchmark::State& state) {
  const std::string reply = BigReply();
  host::Log log;
  host::KoJsonManager json;
  game::GameDataManager data(log, nullptr);
  for (auto _ : state) {
    // Parsing starts after the first '|', which drops the "7|" prefix. The view points into reply,
    // which outlives the loop, so no copy of the text is timed here.
    auto root = json.ToObject(std::string_view(reply).substr(reply.find('|') + 1));
    auto load = game::SelServerCtrl::ReadPlayerState(*root);
    // One store serves all iterations, so only the first load meets an empty one.
    data.LoadPlayerState(*load);
    benchmark::DoNotOptimize(data.Monsters());
  }
  state.counters["bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_EnterSectionReplyToPlayerState)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main() for the whole benchmark program, so it may stand in only one of the files linked
// together.
BENCHMARK_MAIN();
