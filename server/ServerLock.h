#pragma once
#include <atomic>
#include <cstdint>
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
// holds the lock runs what is queued, in arrival order, before it lets go,
// and the waiting threads are woken together once their work is done.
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
  struct Task {
    const std::function<void()>* fn = nullptr;
    std::exception_ptr error;
    std::atomic<uint32_t> done{0};
    std::atomic<bool> sleeping{false};  // its thread waits in done.wait, to be woken
  };
  using TaskPtr = std::shared_ptr<Task>;

  // Runs every queued task; the lock is held. The finished ones are left in
  // *finished, to be woken once it is given back.
  void RunQueued(std::vector<TaskPtr>* finished);
  static void Wake(std::vector<TaskPtr>* finished);
  // Returns when the task is done or after a short while.
  static void SpinWhileNotDone(const Task& task);

  std::mutex mutex_;       // the lock itself
  std::mutex queueMutex_;  // guards queue_ only, for a push or a pop
  std::vector<TaskPtr> queue_;
  size_t head_ = 0;  // queue_[head_..] wait to run
  std::atomic<size_t> queued_{0};
};

}  // namespace server
