#include "server/ServerLock.h"

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace server {

namespace {

// How long a waiting thread spins before it sleeps: several times the usual
// hold, so that a task queued behind a few others is mostly done by then; a
// sleep and its wake-up cost far more on a busy machine.
constexpr int kSpinMicros = 50;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

void CombiningLock::SpinWhileNotDone(const Task& task) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros);
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (task.done.load(std::memory_order_acquire) != 0) return;
      Pause();
    }
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

void CombiningLock::unlock() {
  std::vector<TaskPtr> finished;
  for (;;) {
    mutex_.unlock();
    // Pairs with the fence in Run: either this sees the task queued, or the
    // queuing thread sees the lock free.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (queued_.load(std::memory_order_relaxed) == 0 || !mutex_.try_lock()) break;
    // Queued while the lock was held, by threads that found it taken.
    RunQueued(&finished);
  }
  Wake(&finished);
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
  while (task->done.load(std::memory_order_acquire) == 0) {
    if (mutex_.try_lock()) {
      std::vector<TaskPtr> finished;
      RunQueued(&finished);
      unlock();
      Wake(&finished);
      continue;
    }
    SpinWhileNotDone(*task);
    // Pairs with the fence in RunQueued: either this sees the task done, or
    // the thread that ran it sees this one sleeping and wakes it.
    task->sleeping.store(true, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    task->done.wait(0, std::memory_order_acquire);
    task->sleeping.store(false, std::memory_order_relaxed);
  }
  if (task->error) std::rethrow_exception(task->error);
}

void CombiningLock::RunQueued(std::vector<TaskPtr>* finished) {
  for (;;) {
    TaskPtr t;
    {
      std::lock_guard<std::mutex> q(queueMutex_);
      if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
        return;
      }
      t = std::move(queue_[head_++]);
      queued_.fetch_sub(1, std::memory_order_relaxed);
    }
    try {
      (*t->fn)();
    } catch (...) {
      t->error = std::current_exception();
    }
    t->done.store(1, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A thread still spinning sees it done by itself; only sleepers need a wake-up.
    if (t->sleeping.load(std::memory_order_relaxed)) finished->push_back(std::move(t));
  }
}

void CombiningLock::Wake(std::vector<TaskPtr>* finished) {
  for (auto& t : *finished) t->done.notify_one();
  finished->clear();
}

}  // namespace server
