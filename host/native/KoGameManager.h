#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/native/AnalyticsClient.h"
#include "host/native/AppInfo.h"
#include "host/native/GameTime.h"
#include "host/native/JsonNode.h"
#include "host/native/ShieldWords.h"

namespace host {

class Clock;
class Log;
class LocalStore;
class RandomSource;
class ChannelCallback;

struct Offset3 {
  double x = 0, y = 0, z = 0;
};

// The app's utility service as the logic sees it: time and dates, local
// text storage, the nickname check, random offsets, the start-up screen,
// the channel callback object and analytics dictionaries. The scene-side
// operations (AddComponent, GetComponentsInChildren, IsHaveAnimation)
// belong to the scene layer and are not here.
class KoGameManager {
 public:
  // callback may be null (no channel callback object: GetACallbackMessage
  // gives nothing).
  KoGameManager(const Clock& clock, Log& log, LocalStore& store, RandomSource& random, ShieldWords shieldWords,
                ChannelCallback* callback = nullptr);

  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  DateTimeValue GetServerTime() const { return time_.GetServerTime(); }
  std::optional<TimeSpanValue> SubStrTime(std::string_view a, std::string_view b) const { return time_.SubStrTime(a, b); }
  std::optional<std::string> CreateTime(int64_t y, int mo, int d, int h, int mi, int s) const {
    return time_.CreateTime(y, mo, d, h, mi, s);
  }
  std::optional<DateTimeValue> StrTimeToDateTime(std::string_view text) const { return time_.StrTimeToDateTime(text); }
  std::optional<DateTimeValue> StrTimeToDateTime(std::string_view text, std::string_view format) const {
    return time_.StrTimeToDateTime(text, format);
  }
  std::optional<std::string> AddTimes(std::string_view text, int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi,
                                      int64_t s) const {
    return time_.AddTimes(text, y, mo, d, h, mi, s);
  }
  std::optional<std::string> GetTimeStr(std::string_view text) const { return time_.GetTimeStr(text); }
  // The device's local clock, "%Y%m%d%H%M%S".
  std::string DeviceLocalText() const { return time_.DeviceLocalText(); }

  // A map's keys in its order.
  std::vector<std::string> DicKeyToList(const JsonMap& map) const { return map.Keys(); }

  bool SetSaveString(std::string_view key, std::string_view value);
  std::optional<std::string> GetSaveString(std::string_view key);

  // A uniformly spread point in the ball of that radius (|v| <= radius).
  Offset3 RandomSphere(double radius);
  bool IsShieldName(std::string_view nickname) const { return shield_.IsShieldName(nickname); }

  StartupScreen& GetGameAwake() { return startup_; }
  ChannelCallback* GetACallbackMessage() const { return callback_; }

  // Pairs the texts in order with the key names of key set 1..5 (the tower
  // events). Texts beyond the set's keys are dropped and missing ones leave
  // their keys out; an unknown set gives an empty dictionary. Each case is
  // logged.
  AnalyticsDictionary SetDictionary(const std::vector<std::string>& texts, int keySet) const;
  static const std::vector<std::string>* KeySet(int keySet);

 private:
  Log& log_;
  LocalStore& store_;
  RandomSource& random_;
  ShieldWords shield_;
  ChannelCallback* callback_;
  GameTime time_;
  StartupScreen startup_;
};

}  // namespace host
