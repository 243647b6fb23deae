#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/native/DateTime.h"

namespace host {

class Clock;
class Log;

// The time services the logic reaches through KoGameManager. Server time is
// the device's local wall clock plus an offset learnt from the server (0
// until set). Every operation on texts reads them with ParseDateTimeText;
// a text it cannot read gives nothing and one log line naming the text.
class GameTime {
 public:
  GameTime(const Clock& clock, Log* log = nullptr) : clock_(clock), log_(log) {}

  // Device local time: the clock's UTC millis plus its local offset.
  DateTimeValue DeviceLocalTime() const;
  // The device clock as fourteen digits, "%Y%m%d%H%M%S".
  std::string DeviceLocalText() const { return DeviceLocalTime().Tostring("%Y%m%d%H%M%S"); }

  DateTimeValue GetServerTime() const { return DeviceLocalTime().AddMillis(serverOffsetMs_); }
  void SetServerOffsetMillis(int64_t ms) { serverOffsetMs_ = ms; }
  int64_t ServerOffsetMillis() const { return serverOffsetMs_; }
  // Sets the offset so that the server time now reads serverNow.
  void SyncServerTime(const DateTimeValue& serverNow) {
    serverOffsetMs_ = serverNow.Millis() - DeviceLocalTime().Millis();
  }

  // a - b; negative when a is earlier.
  std::optional<TimeSpanValue> SubStrTime(std::string_view a, std::string_view b) const;
  // The date-time text of that moment; nothing for parts out of range.
  std::optional<std::string> CreateTime(int64_t year, int month, int day, int hour, int minute, int second) const;
  // Without a format: fourteen (or eight) digits, or any host date-time text.
  // With one: that pattern (see ParseDateTime), which also takes a date alone.
  std::optional<DateTimeValue> StrTimeToDateTime(std::string_view text) const;
  std::optional<DateTimeValue> StrTimeToDateTime(std::string_view text, std::string_view format) const;
  // Years and months first (the day cut to a shorter month's end), then the
  // rest as elapsed time; returns the shifted date-time text.
  std::optional<std::string> AddTimes(std::string_view text, int64_t years, int64_t months, int64_t days,
                                      int64_t hours, int64_t minutes, int64_t seconds) const;
  // Display text of a date: month and day without leading zeros, "5月13日".
  std::optional<std::string> GetTimeStr(std::string_view text) const;

 private:
  std::optional<DateTimeValue> Read(std::string_view text, const char* op) const;
  const Clock& clock_;
  Log* log_;
  int64_t serverOffsetMs_ = 0;
};

}  // namespace host
