// Measures the idle road's boss fights with the fight simulator.
//
//   stagerates [--fights N] [--all]   the win-rate table of docs/fights.md
//                                     (chapters 1-10, 20, 30, 40, 50; --all: every chapter)
//   stagerates --guide [--fights N]   a fresh leader against the first chapter's bosses
//   stagerates --calibrate [--fights N]
//                                     the gate shares and first steps of tools/tablegen/StageCurve.cpp
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Logic/ExcelManager.h"
#include "host/Log.h"
#include "tools/stagerates/StageRates.h"

namespace {

std::string Pct(const stagerates::Rate& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f%% (%d–%d)", 100 * r.wins, r.shortest, r.longest);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  int fights = 2000;
  bool all = false, guide = false, calibrate = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--fights") && i + 1 < argc) {
      fights = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--all")) {
      all = true;
    } else if (!std::strcmp(argv[i], "--guide")) {
      guide = true;
    } else if (!std::strcmp(argv[i], "--calibrate")) {
      calibrate = true;
    } else {
      std::fprintf(stderr, "usage: stagerates [--fights N] [--all | --guide | --calibrate]\n");
      return 2;
    }
  }
  host::Log log;
  game::ExcelManager excel(KO_DATA_ROOT, log);
  std::string error;
  auto tables = excel.Load() ? server::LoadFightTables(excel, &error) : nullptr;
  if (!tables) {
    std::fprintf(stderr, "tables not loaded: %s\n", error.c_str());
    return 1;
  }
  const server::FightTables& t = *tables;

  if (calibrate) {
    // The first steps are measured against the gate shares built into the
    // curve: after changing the shares, rebuild and take the steps again.
    std::printf("chapter share first-step\n");
    for (int c = 2; c <= 53; ++c)
      std::printf("%d %.4f %.3f\n", c, stagerates::GateShareFor(excel, t, c, fights),
                  c <= 50 ? stagerates::FirstStepFor(excel, t, c, fights) : stagerates::kRisingStep);
    return 0;
  }
  if (guide) {
    const stagerates::Road road = stagerates::RoadOf(t);
    server::SquadMember leader;
    leader.monsterId = road.leaderId;
    leader.leader = true;
    const server::FightSide fresh = server::SquadSide("-", {leader}, t);
    for (int64_t code : {111, 112, 113, 114, 115})
      std::printf("%lld: %s\n", static_cast<long long>(code), Pct(stagerates::WinRate(fresh, stagerates::Boss(t, code), t, fights)).c_str());
    return 0;
  }
  std::vector<int> chapters;
  for (int c = 1; c <= 50; ++c)
    if (all || c <= 10 || c % 10 == 0) chapters.push_back(c);
  std::printf("| chapter | gate squad | first boss | last easy boss | ... at the next gate | ... at half the gate | normal x25 at the next gate | hard x35 two gates on |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int c : chapters) {
    const stagerates::ChapterRates r = stagerates::MeasureChapter(excel, t, c, fights);
    std::printf("| %d | %.0f | %s | %s | %s | %s | %s | %s |\n", c, r.gate, Pct(r.first).c_str(), Pct(r.last).c_str(),
                Pct(r.lastNext).c_str(), r.hasHalf ? Pct(r.lastHalf).c_str() : "–",
                c >= 6 ? Pct(r.normal).c_str() : "–", c >= 14 ? Pct(r.hard).c_str() : "–");
    std::fflush(stdout);
  }
  return 0;
}
