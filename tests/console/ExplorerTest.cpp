// The random-tap explorer on the embedded server: a seed replays the same
// play to an agreeing re-entry, and each check catches the fault it is for
// with a report naming the seed, the step and the last screen.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "client/Explorer.h"
#include "Logic/GameDataManager.h"

namespace {

struct Outcome {
  std::string report;
  std::string trace;
};

// stuckSeconds: how long the run lets a screen hold every widget back (the
// guide waits half a minute for the first boss).
Outcome Explore(uint64_t seed, int steps, std::function<void(client::ConsoleSession&, int)> afterStep = {},
                int stuckSeconds = 600) {
  client::ConsoleOptions o;
  client::PrepareToExplore(o, seed);
  client::ConsoleSession session(o, nullptr);
  EXPECT_EQ(session.Start(), "");
  client::ExploreOptions e;
  e.seed = seed;
  e.steps = steps;
  e.trace = true;
  e.stuckSeconds = stuckSeconds;
  if (afterStep) e.afterStep = [&](int step) { afterStep(session, step); };
  std::ostringstream log;
  client::Explorer explorer(session, e, log);
  Outcome out;
  out.report = explorer.Run();
  out.trace = log.str();
  return out;
}

TEST(Explorer, ASeedReplaysTheSamePlayToAnAgreeingReEntry) {
  const Outcome first = Explore(7, 150);
  ASSERT_EQ(first.report, "") << first.trace;
  EXPECT_NE(first.trace.find("step 150: "), std::string::npos) << first.trace;
  EXPECT_NE(first.trace.find("the re-entry agrees"), std::string::npos) << first.trace;
  const Outcome again = Explore(7, 150);
  EXPECT_EQ(again.trace, first.trace);
  // Another seed takes other steps.
  EXPECT_NE(Explore(8, 20).trace.substr(0, 200), first.trace.substr(0, 200));
}

TEST(Explorer, EachCheckCatchesItsFaultAndTheReportSaysWhereTheRunWas) {
  // A mask over everything that takes every tap and does nothing with it,
  // in front of the quit box too (which opens above every layer under the
  // UI root, so the mask sits beside the root).
  auto mask = [](client::ConsoleSession& s) {
    auto& scene = s.Host().scene;
    host::ObjRef m = scene.Create("DeadMask");
    scene.Add<host::PanelLayer>(m)->depth = 1 << 20;
    auto* c = scene.Add<host::Collider>(m);
    c->sizeX = c->sizeY = 1e6;
  };
  struct Case {
    const char* fault;
    std::function<void(client::ConsoleSession&)> breakIt;
    const char* why;
    int at;  // the step it happens at (a re-entry is checked after the last one)
  };
  const std::vector<Case> cases = {
      {"stuck", mask, "no widget takes a tap, and the back key frees none", 2},
      {"two battles",
       [](client::ConsoleSession& s) {
         auto& scene = s.Host().scene;
         scene.Create("BattlePanel", scene.Find("UIRoot"));
         scene.Create("BattlePanel", scene.Find("UIRoot"));
       },
       "2 battle screens", 2},
      {"quit", [](client::ConsoleSession& s) { s.Host().app.Quit(); }, "the game quit", 2},
      {"re-entry",
       [](client::ConsoleSession& s) {
         (*s.Rt().Data().UserData())[game::UserGameData::Diamond] = game::Value(int64_t{7});
       },
       "reenter: player field Diamond: client 7, server ", 3},
  };
  for (const Case& c : cases) {
    const int at = c.at;
    const Outcome o = Explore(5, 3, [&](client::ConsoleSession& s, int step) {
      if (step == at) c.breakIt(s);
    }, 3);
    EXPECT_NE(o.report.find(c.why), std::string::npos) << c.fault << "\n" << o.report;
    EXPECT_NE(o.report.find("explore: seed 5, step " + std::to_string(at) + " of 3 ("), std::string::npos)
        << c.fault << "\n" << o.report;
    EXPECT_NE(o.report.find("replay: koclient --memory --set clock=test --explore 5 --steps "), std::string::npos)
        << c.fault << "\n" << o.report;
    EXPECT_NE(o.report.find("last screen:\n"), std::string::npos) << c.fault << "\n" << o.report;
    EXPECT_NE(o.report.find("\n== "), std::string::npos) << c.fault << "\n" << o.report;
  }
}

}  // namespace
