#pragma once
#include <cstdint>

namespace host {

// The one source of time. In manual mode (tests, benchmarks) time moves only
// when Advance or Suspend is called; in real mode Sync reads the machine
// clocks once per frame so the whole frame sees one instant.
//
// Three clocks:
// - the frame clock (Now): what timers, tweens and routines use; it stands
//   still while the device sleeps, as the app does not run then;
// - the boot clock (BootNanos): time since the device started, counting the
//   time it slept; no one can set it, so it measures how long really passed;
// - the device clock (DeviceMillis): the wall clock the player can set.
//
// Manual time is kept in whole nanoseconds, and the part of a step below a
// nanosecond is carried to the next step, so frames of 1/30 s add up to
// exactly a second every 30 frames, however long the run.
class Clock {
 public:
  enum class Mode { Manual, Real };

  explicit Clock(Mode mode = Mode::Manual);

  Mode GetMode() const { return mode_; }

  // Seconds since the clock started; what timers, tweens and routines use.
  double Now() const { return static_cast<double>(nowNs_) / 1e9; }
  int64_t NowNanos() const { return nowNs_; }
  // The boot-time clock, nanoseconds from an arbitrary start.
  int64_t BootNanos() const { return bootNs_; }
  double BootSeconds() const { return static_cast<double>(bootNs_) / 1e9; }
  // Device wall clock, milliseconds since the Unix epoch (UTC).
  int64_t DeviceMillis() const;
  // Offset in minutes of the device's local time from UTC (0 by default).
  int LocalOffsetMinutes() const { return localOffsetMin_; }
  void SetLocalOffsetMinutes(int m) { localOffsetMin_ = m; }

  // Manual mode: moves all three clocks forward. Real mode: ignored.
  void Advance(double seconds);
  // Manual mode: the device sleeps that long: the boot and device clocks
  // move, the frame clock does not. Real mode: ignored.
  void Suspend(double seconds);
  // Manual mode: sets the device wall clock (a user changing the phone's
  // clock); the other two clocks do not move.
  void SetDeviceMillis(int64_t ms);
  // Real mode: reads the machine clocks; returns seconds since the last Sync.
  double Sync();

 private:
  // A step in whole nanoseconds, carrying the fraction to the next step.
  int64_t StepNanos(double seconds);

  Mode mode_;
  int64_t nowNs_ = 0;
  int64_t bootNs_ = 0;
  int64_t deviceNs_ = 0;  // ns since the Unix epoch
  double carryNs_ = 0;
  int localOffsetMin_ = 0;
  int64_t steadyStartNs_ = 0;
};

}  // namespace host
