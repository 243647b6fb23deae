/*
 * Runs timers, posted calls, frame tickers and routines on each Step, in that order, from state
 * kept in one shared SchedulerCore. Handles own their entry while the entry refers to the core
 * only weakly, so a handle that outlives the scheduler finds no core and does nothing. Callbacks
 * may start or stop things while Step walks the lists, so stopping mostly sets a flag, and Step
 * skips flagged entries and sweeps them out after its loops. Timers use a generation number for
 * the same purpose, because their queue cannot drop an item from the middle.
 */
#include "host/loop/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

#include "host/Log.h"

namespace host {

namespace {
// Float sums of 0.1 s steps fall a hair short of the due time; this much
// slack lets the tick land on the step that reaches it.
constexpr double kDueSlack = 1e-7;
// Periods below this count as "once per Step".
constexpr double kMinPeriod = 1e-6;
}  // namespace

struct TimerEntry {
  std::weak_ptr<SchedulerCore> core;
  double period = 0;
  int repeat = -1;
  std::function<void()> fn;
  OwnerToken owner = nullptr;
  bool running = false;
  // Raised by Start, by Stop and by the last tick. A queued TimerItem carrying an older value is
  // stale and is dropped when popped.
  uint64_t gen = 0;
  double startTime = 0;
  int64_t fired = 0;
  uint64_t startFrame = 0;
  uint64_t lastFireFrame = UINT64_MAX;
  uint64_t seq = 0;
};

struct TickerEntry {
  std::weak_ptr<SchedulerCore> core;
  int every = 1;
  std::function<void()> fn;
  OwnerToken owner = nullptr;
  bool running = false;
  // True while the entry sits in the core's tickers, so a ticker stopped and started again before
  // the sweep is not listed twice.
  bool inList = false;
  int counter = 0;
  uint64_t startFrame = 0;
};

// Owns the outermost coroutine handle. An entry is ready to be swept once cancelled is set and top
// is empty; a cancelled entry that still has top is in the middle of a resume.
struct RoutineEntry {
  RoutineId id = 0;
  Routine::Handle top;
  RoutineOptions options;
  bool cancelled = false;
  bool running = false;
};

struct TimerItem {
  double due;
  uint64_t seq;
  uint64_t gen;
  std::shared_ptr<TimerEntry> entry;
};
// priority_queue keeps the greatest item on top, so the comparison is reversed: with dues 0.2 and
// 0.1, the 0.1 item comes out first. Equal dues go by the lower seq.
struct TimerLater {
  bool operator()(const TimerItem& a, const TimerItem& b) const {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
  }
};

struct PostedCall {
  OwnerToken owner;
  std::function<void()> fn;
};

struct SchedulerCore {
  Log* log = nullptr;
  double now = 0;
  uint64_t frame = 0;
  uint64_t seq = 0;
  RoutineId nextRoutineId = 1;
  std::priority_queue<TimerItem, std::vector<TimerItem>, TimerLater> timers;
  std::vector<std::shared_ptr<TimerEntry>> liveTimers;  // running ones, for StopOwner
  std::vector<std::shared_ptr<TickerEntry>> tickers;
  std::vector<PostedCall> posted;
  // The batch Step is working through. It is a member so that StopOwner and StopAll can empty
  // calls that have not run yet.
  std::vector<PostedCall> runningPosts;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::vector<TimerItem> deferred;

  void Report(const char* what, const std::string& name) {
    if (log) log->Error(std::string("Scheduler: ") + what + (name.empty() ? "" : " (" + name + ")"));
  }

  template <class F>
  void Guarded(F&& f, const char* what) {
    try {
      f();
    } catch (...) {
      Report(what, {});
    }
  }

  // Computes the due time from the start and the tick count instead of adding to the previous due
  // time, so rounding errors do not pile up. Started at 2.0 with period 0.5 and 3 ticks fired, the
  // next is due at 2.0 + 4 * 0.5 = 4.0.
  void PushTimer(const std::shared_ptr<TimerEntry>& e) {
    double due = e->period < kMinPeriod ? now
                                        : e->startTime + static_cast<double>(e->fired + 1) * e->period;
    timers.push({due, e->seq, e->gen, e});
  }

  Routine::Handle Leaf(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
  }

  // Fixes the deadline of the leaf's wait at the moment it begins: 0.5 s armed at 2.0 ends at 2.5.
  // A wait already armed keeps its deadline.
  void Arm(RoutineEntry& r) {
    Routine::Handle leaf = Leaf(r.top);
    auto& w = leaf.promise().wait;
    if (w.armed) return;
    w.armed = true;
    w.resumeAt = now + w.seconds;
    w.frame = frame;
  }

  bool Ready(RoutineEntry& r) {
    Routine::Handle leaf = Leaf(r.top);
    auto& w = leaf.promise().wait;
    switch (w.kind) {
      case Routine::Wait::Kind::Seconds:
        return now + kDueSlack >= w.resumeAt;
      case Routine::Wait::Kind::Frame:
        // A wait armed in frame 5 is over in frame 6 at the earliest.
        return frame > w.frame;
      case Routine::Wait::Kind::Until: {
        bool done = false;
        try {
          done = !w.until || w.until();
        } catch (...) {
          Report("a routine's wait test threw", r.options.name);
          // Only marks the routine; the false result then makes Step destroy it.
          r.cancelled = true;
        }
        return done;
      }
      default:
        return true;
    }
  }

  void Destroy(RoutineEntry& r) {
    r.cancelled = true;
    if (r.running || !r.top) return;  // the resume in progress finishes first
    Routine::Handle h = r.top;
    // top is emptied before the frame goes, because destroying it runs the destructors of the
    // routine's locals, and these may call back into the scheduler.
    r.top = {};
    h.destroy();
  }

  // Resumes the innermost routine; afterwards either arms its next wait or
  // ends the routine. Returns false when the routine is over.
  bool Resume(RoutineEntry& r) {
    Routine::Handle leaf = Leaf(r.top);
    // An armed flag left from the finished wait would make Arm return early and keep the old
    // deadline.
    leaf.promise().wait = Routine::Wait{};
    r.running = true;
    leaf.resume();
    r.running = false;
    if (r.top.done()) {
      if (r.top.promise().error) Report("a routine ended by an exception", r.options.name);
      Destroy(r);
      return false;
    }
    // The routine was stopped during its own resume, when Destroy could only set the flag; the
    // frame is freed here.
    if (r.cancelled) {
      Destroy(r);
      return false;
    }
    Arm(r);
    return true;
  }
};

// ---- RepeatTimer / FrameTicker handles ----

void RepeatTimer::Start() {
  if (!entry_) return;
  auto core = entry_->core.lock();
  if (!core) return;
  TimerEntry& e = *entry_;
  // A restart of a running timer must not list it a second time.
  if (!e.running) core->liveTimers.push_back(entry_);
  e.running = true;
  ++e.gen;
  e.startTime = core->now;
  e.fired = 0;
  e.startFrame = core->frame;
  e.lastFireFrame = UINT64_MAX;
  e.seq = ++core->seq;
  core->PushTimer(entry_);
}

void RepeatTimer::Stop() {
  if (!entry_ || !entry_->running) return;
  entry_->running = false;
  ++entry_->gen;
  if (auto core = entry_->core.lock()) std::erase(core->liveTimers, entry_);
}

bool RepeatTimer::IsRunning() const { return entry_ && entry_->running && !entry_->core.expired(); }
int64_t RepeatTimer::Fired() const { return entry_ ? entry_->fired : 0; }

void FrameTicker::Start() {
  if (!entry_) return;
  auto core = entry_->core.lock();
  if (!core) return;
  entry_->running = true;
  entry_->counter = 0;
  entry_->startFrame = core->frame;
  if (!entry_->inList) {
    entry_->inList = true;
    core->tickers.push_back(entry_);
  }
}

void FrameTicker::Stop() {
  if (entry_) entry_->running = false;
}

bool FrameTicker::IsRunning() const { return entry_ && entry_->running && !entry_->core.expired(); }

// ---- Scheduler ----

Scheduler::Scheduler(Log* log) : core_(std::make_shared<SchedulerCore>()) { core_->log = log; }

Scheduler::~Scheduler() {
  for (auto& r : core_->routines) {
    r->running = false;
    core_->Destroy(*r);
  }
  core_->routines.clear();
}

RepeatTimer Scheduler::CreateTimer(double period, int repeat, std::function<void()> fn, OwnerToken owner) {
  RepeatTimer t;
  t.entry_ = std::make_shared<TimerEntry>();
  t.entry_->core = core_;
  // NaN, infinite and negative periods all become 0, which means once per Step.
  t.entry_->period = std::isfinite(period) && period > 0 ? period : 0;
  t.entry_->repeat = repeat;
  t.entry_->fn = std::move(fn);
  t.entry_->owner = owner;
  return t;
}

FrameTicker Scheduler::CreateTicker(int everyFrames, std::function<void()> fn, OwnerToken owner) {
  FrameTicker t;
  t.entry_ = std::make_shared<TickerEntry>();
  t.entry_->core = core_;
  t.entry_->every = std::max(1, everyFrames);
  t.entry_->fn = std::move(fn);
  t.entry_->owner = owner;
  return t;
}

void Scheduler::Post(std::function<void()> fn, OwnerToken owner) {
  if (fn) core_->posted.push_back({owner, std::move(fn)});
}

RoutineId Scheduler::StartRoutine(Routine routine, RoutineOptions options) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = core_->nextRoutineId++;
  entry->top = h;
  entry->options = std::move(options);
  RoutineEntry& r = *entry;
  // Listed before its first resume, so the routine can already be found by StopRoutine and
  // StopOwner while it runs. If it ends at once, the cancelled entry stays until the next sweep.
  core_->routines.push_back(std::move(entry));
  // The vector may grow while this routine runs; r stays put (unique_ptr).
  return core_->Resume(r) ? r.id : 0;
}

void Scheduler::StopRoutine(RoutineId id) {
  for (auto& r : core_->routines)
    if (r->id == id && !r->cancelled) core_->Destroy(*r);
}

bool Scheduler::IsRoutineRunning(RoutineId id) const {
  for (auto& r : core_->routines)
    if (r->id == id) return !r->cancelled;
  return false;
}

size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (auto& r : core_->routines) n += r->cancelled ? 0 : 1;
  return n;
}

void Scheduler::StopOwner(OwnerToken owner) {
  // Null marks things without an owner, so it must not match them all.
  if (!owner) return;
  auto timers = core_->liveTimers;  // Stop edits the list
  for (auto& e : timers)
    if (e->owner == owner) {
      RepeatTimer h;
      h.entry_ = e;
      h.Stop();
    }
  for (auto& t : core_->tickers)
    if (t->owner == owner) t->running = false;
  for (auto& p : core_->posted)
    if (p.owner == owner) p.fn = nullptr;
  for (auto& p : core_->runningPosts)
    if (p.owner == owner) p.fn = nullptr;
  for (auto& r : core_->routines)
    if (r->options.owner == owner && !r->cancelled) core_->Destroy(*r);
}

void Scheduler::StopAll() {
  auto timers = core_->liveTimers;
  for (auto& e : timers) {
    RepeatTimer h;
    h.entry_ = e;
    h.Stop();
  }
  for (auto& t : core_->tickers) t->running = false;
  core_->posted.clear();
  // Emptied slot by slot, not cleared, since Step may be walking this vector by index.
  for (auto& p : core_->runningPosts) p.fn = nullptr;
  for (auto& r : core_->routines)
    if (!r->cancelled) core_->Destroy(*r);
}

void Scheduler::Step(double dt) {
  SchedulerCore& c = *core_;
  // A zero, negative or non-finite dt leaves the time alone, but the frame still counts, so
  // tickers and per-Step timers run.
  if (std::isfinite(dt) && dt > 0) c.now += dt;
  ++c.frame;

  // 1. Timers, in order of due time.
  while (!c.timers.empty() && c.timers.top().due <= c.now + kDueSlack) {
    TimerItem item = c.timers.top();
    c.timers.pop();
    TimerEntry& e = *item.entry;
    if (!e.running || e.gen != item.gen) continue;  // stopped or restarted since
    // A per-Step timer is due again as soon as it is pushed. Without holding it back until the
    // loop ends, the loop would pop it forever.
    if (e.startFrame == c.frame || (e.lastFireFrame == c.frame && e.period < kMinPeriod)) {
      c.deferred.push_back(std::move(item));  // started this Step, or a per-Step timer done
      continue;
    }
    ++e.fired;
    e.lastFireFrame = c.frame;
    const bool last = e.repeat > 0 && e.fired >= e.repeat;
    // Stopped before the callback, so that the callback sees the timer as not running and may
    // Start it afresh.
    if (last) {
      e.running = false;
      ++e.gen;
      std::erase(c.liveTimers, item.entry);
    }
    const uint64_t gen = e.gen;
    c.Guarded([&] { if (e.fn) e.fn(); }, "a timer callback threw");
    // A changed gen means the callback stopped or restarted the timer. A restart has queued its
    // own item, and a second push would double the ticks.
    if (!last && e.running && e.gen == gen) c.PushTimer(item.entry);
  }
  for (auto& item : c.deferred) {
    if (item.entry->period < kMinPeriod) item.due = c.now;
    c.timers.push(std::move(item));
  }
  c.deferred.clear();

  // 2. Calls posted before this Step.
  c.runningPosts.swap(c.posted);
  for (size_t i = 0; i < c.runningPosts.size(); ++i) {
    // Moved out first, so a StopOwner inside the call clears an empty slot and not the function
    // being executed.
    auto fn = std::move(c.runningPosts[i].fn);
    if (fn) c.Guarded(fn, "a posted call threw");
  }
  c.runningPosts.clear();

  // 3. Frame tickers.
  const size_t tickerCount = c.tickers.size();
  for (size_t i = 0; i < tickerCount; ++i) {
    auto t = c.tickers[i];  // a copy: the callback may start new tickers
    if (!t->running || t->startFrame == c.frame) continue;
    // With every = 3 and a start in frame 10, frames 11 and 12 raise the counter to 1 and 2, and
    // frame 13 fires.
    if (++t->counter < t->every) continue;
    t->counter = 0;
    c.Guarded([&] { if (t->fn) t->fn(); }, "a frame ticker threw");
  }
  std::erase_if(c.tickers, [](const std::shared_ptr<TickerEntry>& t) {
    if (t->running) return false;
    t->inList = false;
    return true;
  });

  // 4. Routines.
  const size_t routineCount = c.routines.size();
  for (size_t i = 0; i < routineCount; ++i) {
    RoutineEntry* r = c.routines[i].get();
    if (r->cancelled || !r->top) continue;
    bool alive = true;
    // Tested before Ready, so a dropped routine's wait test is not called either. A test that
    // throws counts as false.
    if (r->options.alive) {
      try {
        alive = r->options.alive();
      } catch (...) {
        alive = false;
      }
    }
    if (!alive) {
      c.Destroy(*r);
      continue;
    }
    if (!c.Ready(*r)) {
      if (r->cancelled) c.Destroy(*r);
      continue;
    }
    c.Resume(*r);
  }
  // Removal waits until the loop is over, as the loop goes by index.
  std::erase_if(c.routines, [](const std::unique_ptr<RoutineEntry>& r) { return r->cancelled && !r->top; });
}

double Scheduler::Now() const { return core_->now; }
uint64_t Scheduler::Frame() const { return core_->frame; }
// Counts the live list, since the queue may still hold stale items of stopped timers.
size_t Scheduler::RunningTimerCount() const { return core_->liveTimers.size(); }

}  // namespace host
