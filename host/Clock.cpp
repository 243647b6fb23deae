#include "host/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace host {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
// Longest single step (about 31 years): keeps the sums inside 64 bits.
constexpr double kMaxStepSeconds = 1e9;
// Device clock values a test may set: about +-285 years around the epoch.
constexpr int64_t kMaxDeviceMs = 9'000'000'000'000;

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
int64_t SystemNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
// The machine's boot-time clock: it runs while the machine sleeps and cannot
// be set. Where there is none, the monotonic clock stands in.
int64_t BootNs() {
#if defined(CLOCK_BOOTTIME)
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0) return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
#endif
  return SteadyNs();
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Manual clocks start on a fixed date (2026-01-01 00:00:00 UTC) so runs repeat.
Clock::Clock(Mode mode) : mode_(mode), deviceNs_(1767225600000LL * kNsPerMs) {
  if (mode_ == Mode::Real) {
    steadyStartNs_ = SteadyNs();
    bootNs_ = BootNs();
    deviceNs_ = SystemNs();
  }
}

int64_t Clock::DeviceMillis() const { return FloorDiv(deviceNs_, kNsPerMs); }

int64_t Clock::StepNanos(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  if (seconds > kMaxStepSeconds) seconds = kMaxStepSeconds;
  const double exact = seconds * 1e9 + carryNs_;
  const double whole = std::floor(exact + 0.5);
  carryNs_ = exact - whole;
  return static_cast<int64_t>(whole);
}

void Clock::Advance(double seconds) {
  if (mode_ != Mode::Manual) return;
  const int64_t ns = StepNanos(seconds);
  nowNs_ += ns;
  bootNs_ += ns;
  deviceNs_ += ns;
}

void Clock::Suspend(double seconds) {
  if (mode_ != Mode::Manual) return;
  const int64_t ns = StepNanos(seconds);
  bootNs_ += ns;
  deviceNs_ += ns;
}

void Clock::SetDeviceMillis(int64_t ms) {
  if (ms > kMaxDeviceMs) ms = kMaxDeviceMs;
  if (ms < -kMaxDeviceMs) ms = -kMaxDeviceMs;
  deviceNs_ = ms * kNsPerMs;
}

double Clock::Sync() {
  if (mode_ != Mode::Real) return 0;
  const int64_t before = nowNs_;
  nowNs_ = SteadyNs() - steadyStartNs_;
  bootNs_ = BootNs();
  deviceNs_ = SystemNs();
  return static_cast<double>(nowNs_ - before) / 1e9;
}

}  // namespace host
