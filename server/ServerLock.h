#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

// The lock of the server's state, taken by up to a hundred connection
// threads for a few microseconds per request. A plain lock hands itself from
// one sleeping thread to the next, so every request waits for one more
// thread to be woken and scheduled, one after another; on a busy machine
// that is where the milliseconds go, and a thread that keeps losing the race
// waits longest. Here a request is queued instead (Run): whichever thread
// holds the lock runs what is queued, in arrival order, before it lets go.
//
// It runs them in rounds of a few and wakes the threads whose work is done
// after each round, so that nobody waits for a long run of others' work to
// end; and after a turn of several rounds it hands the lock on to the thread
// whose work is next, so that its own client is not kept waiting either.
//
// It is also an ordinary Lockable (lock, try_lock, unlock) for everything
// else done under the server's lock; whoever unlocks runs what was queued
// meanwhile.
class CombiningLock {
 public:
  CombiningLock() = default;
  CombiningLock(const CombiningLock&) = delete;
  CombiningLock& operator=(const CombiningLock&) = delete;

  void lock() { mutex_.lock(); }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock();

  // Runs fn under the lock, on this thread or on the one that holds it, and
  // returns once it has run; what fn throws is thrown here. fn must not take
  // the lock itself.
  void Run(const std::function<void()>& fn);

 private:
  // A task's state: queued, run, or queued with its thread asked to take the
  // lock and run what is queued (a hand-over).
  enum : uint32_t { kQueued = 0, kDone = 1, kYourTurn = 2 };
  struct Task {
    const std::function<void()>* fn = nullptr;
    std::exception_ptr error;
    std::atomic<uint32_t> state{kQueued};
    std::atomic<bool> sleeping{false};  // its thread waits in state.wait, to be woken
  };
  using TaskPtr = std::shared_ptr<Task>;

  // Runs up to `most` queued tasks; the lock is held. The finished ones whose
  // threads sleep are left in *finished, to be woken once it is given back.
  size_t RunQueued(std::vector<TaskPtr>* finished, size_t most);
  // Asks the thread of the oldest queued task to take the lock over; the
  // lock is free.
  void HandOver();
  static void Wake(std::vector<TaskPtr>* finished);

  std::mutex mutex_;       // the lock itself
  std::mutex queueMutex_;  // guards queue_ only, for a push or a pop
  std::deque<TaskPtr> queue_;  // waiting to run, oldest first
  std::atomic<size_t> queued_{0};
};

}  // namespace server
