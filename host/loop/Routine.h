#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

namespace host {

// Awaitables a routine may wait on.
struct WaitSeconds {
  double seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> done;
};

// A resumable routine: a coroutine returning Routine, handed to
// Scheduler::StartRoutine. Inside it:
//   co_await WaitSeconds{0.5};          // at least that much scheduler time
//   co_await NextFrame{};               // the next Step
//   co_await WaitUntil{[&] { return request.done; }};  // tested once per Step
//   co_await SubRoutine(...);           // runs another routine to its end
// A routine resumes at most once per Step. A Routine that is never started
// is destroyed with its object and never runs.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What the innermost running routine waits on, as the runner reads it.
  struct Wait {
    enum class Kind { None, Seconds, Frame, Until, Child } kind = Kind::None;
    double seconds = 0;       // requested (Seconds)
    double resumeAt = -1;     // absolute scheduler time, set by the runner
    unsigned long long frame = 0;  // frame the wait was armed on (Frame)
    bool armed = false;
    std::function<bool()> until;
  };

  struct promise_type {
    Wait wait;
    Handle child;    // the sub-routine being awaited, if any
    Handle parent;   // who awaits this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (Handle p = h.promise().parent) {
          p.promise().child = {};
          return p;  // the awaiting routine goes on at once
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    auto await_transform(WaitSeconds w) {
      wait = Wait{};
      wait.kind = Wait::Kind::Seconds;
      wait.seconds = w.seconds;
      return std::suspend_always{};
    }
    auto await_transform(NextFrame) {
      wait = Wait{};
      wait.kind = Wait::Kind::Frame;
      return std::suspend_always{};
    }
    struct UntilAwaiter {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) noexcept {}
      void await_resume() noexcept {}
    };
    UntilAwaiter await_transform(WaitUntil w) {
      if (!w.done || w.done()) return {true};
      wait = Wait{};
      wait.kind = Wait::Kind::Until;
      wait.until = std::move(w.done);
      return {false};
    }
    struct ChildAwaiter {
      Handle child;  // owned by the Routine temporary of the co_await expression
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle self) noexcept {
        self.promise().wait = Wait{};
        self.promise().wait.kind = Wait::Kind::Child;
        self.promise().child = child;
        child.promise().parent = self;
        return child;  // start the sub-routine right away
      }
      void await_resume() {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
      }
    };
    ChildAwaiter await_transform(Routine&& r) { return {r.handle_}; }
    ChildAwaiter await_transform(Routine& r) { return {r.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the frame over to the runner.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace host
