#pragma once
// A seeded random player on the console client: from a new role (or one
// that starts as a prepared player) it taps, holds, drags, swipes, types,
// presses the back key and lets time pass on what the front screens offer,
// picking at random from its own seeded source, so a seed replays the same
// play. After every step it checks that the game is not stuck: no two
// battle screens, some widget takes a tap (after letting a fight play out,
// or after the back key), and every request has its outcome within the
// transport's time-out. The play ends with a re-entry that must equal the
// client's copy. A failure names the seed, the step, what was done and the
// screen it left.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "client/Console.h"

namespace client {

struct ExploreOptions {
  uint64_t seed = 1;
  int steps = 1000;
  // The prepared player (data/players/<name>.json) the role starts as; ""
  // leaves the embedded server's own choice (a new player, or --set
  // serverPlayer=).
  std::string player;
  // How long a fight (or anything else that holds every widget back) may
  // play before the screen counts as stuck, in seconds of game time.
  int stuckSeconds = 600;
  // Writes every step's action as it is taken.
  bool trace = false;
  // Called after each step's action, before its checks (tests break the
  // game here to see a check catch it).
  std::function<void(int step)> afterStep;
};

// Makes a session's options replayable for a seed: commands without a
// person, the test clock from a fixed date, the embedded server's random
// draws seeded from the same seed (unless --set serverSeed= says otherwise).
void PrepareToExplore(ConsoleOptions& options, uint64_t seed);

class Explorer {
 public:
  // Plays on the session through a console of its own; progress lines (and
  // the failure report) go to `log`.
  Explorer(ConsoleSession& session, ExploreOptions options, std::ostream& log);
  ~Explorer();

  // Creates the role, plays the steps and checks the re-entry. "" when every
  // check held; else the report: seed, step, action, why and the last screen.
  std::string Run();

  // Seed, step and action under way, and the screen it was taken on: kept
  // current, for a crash report written from outside.
  const std::string& Where() const { return where_; }
  int StepsDone() const { return step_; }
  // Actions the game answered and those it did not (a covered or locked
  // widget, a hold on a widget without one).
  int Answered() const { return answered_; }
  int Unanswered() const { return unanswered_; }

 private:
  // One random action; returns its description ("tap 7 Btn_Ok").
  std::string Act();
  // The checks after a step: "" or what failed.
  std::string Check();
  std::string SignIn();
  bool OutOfTheGame() const;
  bool SomeWidgetTakesATap();
  std::string Report(const std::string& action, const std::string& why);
  // Runs a console command; false when the console could not do it.
  bool Do(const std::string& command);
  uint64_t Pick(uint64_t n) { return n ? rng_() % n : 0; }

  ConsoleSession& session_;
  ExploreOptions options_;
  std::ostream& log_;
  std::ostringstream consoleOut_;  // what the console writes is not needed
  std::unique_ptr<Console> console_;
  std::mt19937_64 rng_;
  std::string user_;
  std::string where_;
  int step_ = 0;
  int answered_ = 0;
  int unanswered_ = 0;
};

}  // namespace client
