#pragma once
#include <cstdint>

namespace host {

// The one source of time. In manual mode (tests, benchmarks) time moves only
// when Advance is called; in real mode Sync reads the machine clocks once per
// frame so the whole frame sees one instant.
class Clock {
 public:
  enum class Mode { Manual, Real };

  explicit Clock(Mode mode = Mode::Manual);

  Mode GetMode() const { return mode_; }

  // Seconds since the clock started; what timers, tweens and routines use.
  double Now() const { return now_; }
  // Device wall clock, milliseconds since the Unix epoch (UTC).
  int64_t DeviceMillis() const { return deviceMs_; }
  // Offset in minutes of the device's local time from UTC (0 by default).
  int LocalOffsetMinutes() const { return localOffsetMin_; }
  void SetLocalOffsetMinutes(int m) { localOffsetMin_ = m; }

  // Manual mode: moves both clocks forward. Real mode: ignored.
  void Advance(double seconds);
  // Manual mode: sets the device wall clock (a user changing the phone's clock).
  void SetDeviceMillis(int64_t ms) { deviceMs_ = ms; }
  // Real mode: reads the machine clocks; returns seconds since the last Sync.
  double Sync();

 private:
  Mode mode_;
  double now_ = 0;
  int64_t deviceMs_ = 0;
  int localOffsetMin_ = 0;
  int64_t steadyStartNs_ = 0;
};

}  // namespace host
