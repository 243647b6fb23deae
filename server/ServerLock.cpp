#include "server/ServerLock.h"

namespace server {

namespace {

// Tasks a holder runs between two wake-ups of the threads whose work it has
// done, and in all before it hands the lock on. A waiting thread does not
// spin: on a machine with more busy threads than cores, a spinning waiter
// takes the core the holder needs (at 50 clients a 50 us spin cost more CPU
// per request and gave a higher p99 than none); std::atomic's wait spins
// briefly on its own before it sleeps.
constexpr size_t kRound = 8;
constexpr size_t kTurn = 32;

}  // namespace

void CombiningLock::unlock() {
  std::vector<TaskPtr> finished;
  size_t ran = 0;
  for (;;) {
    // Work queued while the lock was held, by threads that found it taken.
    if (queued_.load(std::memory_order_relaxed) != 0) ran += RunQueued(&finished, kRound);
    mutex_.unlock();
    Wake(&finished);
    // Pairs with the fence in Run: either this sees the task queued, or the
    // queuing thread sees the lock free.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (queued_.load(std::memory_order_relaxed) == 0) return;
    if (ran >= kTurn) return HandOver();
    if (!mutex_.try_lock()) return;  // its holder runs them
  }
}

void CombiningLock::Run(const std::function<void()>& fn) {
  auto task = std::make_shared<Task>();
  task->fn = &fn;
  {
    std::lock_guard<std::mutex> q(queueMutex_);
    queue_.push_back(task);
    queued_.fetch_add(1, std::memory_order_relaxed);
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Whoever holds the lock now runs the task before giving it back (see
  // unlock); this thread takes the lock itself when it is free.
  for (;;) {
    uint32_t state = task->state.load(std::memory_order_acquire);
    if (state == kDone) break;
    // Handed the lock: it may have been taken meanwhile, whose holder then runs the task.
    if (state == kYourTurn && !task->state.compare_exchange_strong(state, kQueued, std::memory_order_acq_rel)) continue;
    if (mutex_.try_lock()) {
      unlock();
      continue;
    }
    // Pairs with the fences in RunQueued and HandOver: either this sees the
    // task no longer queued, or the thread that changed it sees this one
    // sleeping and wakes it.
    task->sleeping.store(true, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    task->state.wait(kQueued, std::memory_order_acquire);
    task->sleeping.store(false, std::memory_order_relaxed);
  }
  if (task->error) std::rethrow_exception(task->error);
}

size_t CombiningLock::RunQueued(std::vector<TaskPtr>* finished, size_t most) {
  size_t ran = 0;
  while (ran < most) {
    TaskPtr t;
    {
      std::lock_guard<std::mutex> q(queueMutex_);
      if (queue_.empty()) break;
      t = std::move(queue_.front());
      queue_.pop_front();
      queued_.fetch_sub(1, std::memory_order_relaxed);
    }
    try {
      (*t->fn)();
    } catch (...) {
      t->error = std::current_exception();
    }
    ++ran;
    t->state.store(kDone, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A thread still spinning sees it done by itself; only sleepers need a wake-up.
    if (t->sleeping.load(std::memory_order_relaxed)) finished->push_back(std::move(t));
  }
  return ran;
}

void CombiningLock::HandOver() {
  TaskPtr next;
  {
    // Still queued while the queue's own lock is held: nobody runs it meanwhile.
    std::lock_guard<std::mutex> q(queueMutex_);
    if (queue_.empty()) return;
    next = queue_.front();
    uint32_t queued = kQueued;
    if (!next->state.compare_exchange_strong(queued, kYourTurn, std::memory_order_acq_rel)) return;
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (next->sleeping.load(std::memory_order_relaxed)) next->state.notify_one();
}

void CombiningLock::Wake(std::vector<TaskPtr>* finished) {
  for (auto& t : *finished) t->state.notify_one();
  finished->clear();
}

}  // namespace server
