#include "host/Clock.h"

#include <chrono>

namespace host {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
int64_t SystemMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Manual clocks start on a fixed date (2026-01-01 00:00:00 UTC) so runs repeat.
Clock::Clock(Mode mode) : mode_(mode), deviceMs_(1767225600000LL) {
  if (mode_ == Mode::Real) {
    steadyStartNs_ = SteadyNs();
    deviceMs_ = SystemMs();
  }
}

void Clock::Advance(double seconds) {
  if (mode_ != Mode::Manual || seconds <= 0) return;
  now_ += seconds;
  deviceMs_ += static_cast<int64_t>(seconds * 1000.0 + 0.5);
}

double Clock::Sync() {
  if (mode_ != Mode::Real) return 0;
  double before = now_;
  now_ = static_cast<double>(SteadyNs() - steadyStartNs_) / 1e9;
  deviceMs_ = SystemMs();
  return now_ - before;
}

}  // namespace host
