#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/loop/Routine.h"

namespace host {

class Log;
struct SchedulerCore;
struct TimerEntry;
struct TickerEntry;

// Owner token: any stable address (usually the screen object's `this`).
// Everything started with an owner can be stopped at once by StopOwner.
using OwnerToken = const void*;

// A repeating timer. A copyable weak handle: every call on a handle whose
// scheduler has gone is a no-op. Not running until Start.
class RepeatTimer {
 public:
  RepeatTimer() = default;

  // (Re)starts the count: the first tick comes one period after Start.
  void Start();
  void Stop();
  bool IsRunning() const;
  // Ticks fired since the last Start.
  int64_t Fired() const;
  bool IsNull() const { return !entry_; }

 private:
  friend class Scheduler;
  std::shared_ptr<TimerEntry> entry_;
};

// Calls its function every n-th Step while running.
class FrameTicker {
 public:
  FrameTicker() = default;
  void Start();
  void Stop();
  bool IsRunning() const;
  bool IsNull() const { return !entry_; }

 private:
  friend class Scheduler;
  std::shared_ptr<TickerEntry> entry_;
};

using RoutineId = uint64_t;  // 0 is never a routine

struct RoutineOptions {
  OwnerToken owner = nullptr;
  // Tested before every resume; once false the routine is dropped silently
  // (for routines that touch widgets of a screen that may be gone).
  std::function<bool()> alive;
  std::string name;  // for the log line when a routine ends by an exception
};

// The frame loop's scheduler: timers, frame tickers, posted calls and
// routines, all run on the calling thread inside Step.
//
// Step(dt) moves scheduler time by dt and then, each as its own call:
//  1. every timer tick that is due, in order of due time (ties in start
//     order). A long step catches up: a 0.1 s timer stepped by 0.35 s fires
//     three times, each tick its own call, so counts by ticks stay right;
//  2. calls posted with Post before this Step began;
//  3. every running ticker whose n-th frame this is, in start order;
//  4. every routine whose wait is over, in start order, at most once each.
// Things started during a Step first run in the next one. Stopping anything
// during a Step takes effect at once, including for the rest of that Step.
class Scheduler {
 public:
  explicit Scheduler(Log* log = nullptr);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // period in seconds (<= 0: once per Step); repeat >= 1 ticks then stop by
  // itself, repeat <= 0 (the usual -1) until stopped.
  RepeatTimer CreateTimer(double period, int repeat, std::function<void()> fn,
                          OwnerToken owner = nullptr);
  FrameTicker CreateTicker(int everyFrames, std::function<void()> fn, OwnerToken owner = nullptr);

  // Runs fn once in the next Step.
  void Post(std::function<void()> fn, OwnerToken owner = nullptr);

  // Runs the routine at once up to its first wait; 0 when it finished there
  // (or was empty).
  RoutineId StartRoutine(Routine routine, RoutineOptions options = {});
  void StopRoutine(RoutineId id);
  bool IsRoutineRunning(RoutineId id) const;
  size_t RoutineCount() const;

  // Stops the timers and tickers and drops the routines and posted calls of
  // that owner.
  void StopOwner(OwnerToken owner);
  void StopAll();

  void Step(double dt);

  double Now() const;
  uint64_t Frame() const;
  size_t RunningTimerCount() const;

 private:
  std::shared_ptr<SchedulerCore> core_;
};

}  // namespace host
