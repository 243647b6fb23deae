/*
 * Turns the device clock into local wall time and runs the date-time text operations on top of
 * DateTime.h. Texts go through Read, the one place where an unreadable one is logged, except when
 * a caller supplies its own format. Results come back as the host's standard text, a value or a
 * span, and an empty optional means the input was refused. The server offset plays no part in
 * these text operations.
 */
#include "host/native/GameTime.h"

#include "host/Clock.h"
#include "host/Log.h"

namespace host {

namespace {
// Keeps log lines short when a long or binary text arrives.
std::string Shown(std::string_view text) {
  std::string s(text.substr(0, 40));
  if (text.size() > 40) s += "...";
  return "\"" + s + "\"";
}
}  // namespace

DateTimeValue GameTime::DeviceLocalTime() const {
  // Widened before multiplying, so the product is computed in 64 bits; an offset of 480 minutes
  // adds 28,800,000 ms.
  return DateTimeValue::FromMillis(clock_.DeviceMillis() + static_cast<int64_t>(clock_.LocalOffsetMinutes()) * 60000);
}

std::optional<DateTimeValue> GameTime::Read(std::string_view text, const char* op) const {
  auto v = ParseDateTimeText(text);
  if (!v && log_) log_->Warning(std::string("KoGameManager.") + op + ": unreadable date-time " + Shown(text));
  return v;
}

std::optional<TimeSpanValue> GameTime::SubStrTime(std::string_view a, std::string_view b) const {
  // Both texts are read before either is tested, so two bad texts give two log lines.
  auto va = Read(a, "SubStrTime");
  auto vb = Read(b, "SubStrTime");
  if (!va || !vb) return std::nullopt;
  return *va - *vb;
}

std::optional<std::string> GameTime::CreateTime(int64_t year, int month, int day, int hour, int minute,
                                                int second) const {
  auto v = DateTimeValue::FromParts(year, month, day, hour, minute, second);
  if (!v) {
    if (log_)
      log_->Warning("KoGameManager.CreateTime: no such moment " + std::to_string(year) + "-" + std::to_string(month) +
                    "-" + std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                    std::to_string(second));
    return std::nullopt;
  }
  return v->Text();
}

std::optional<DateTimeValue> GameTime::StrTimeToDateTime(std::string_view text) const {
  return Read(text, "StrTimeToDateTime");
}

std::optional<DateTimeValue> GameTime::StrTimeToDateTime(std::string_view text, std::string_view format) const {
  // An empty format means no pattern at all, so the text may take any form ParseDateTimeText
  // knows.
  if (format.empty()) return StrTimeToDateTime(text);
  auto v = ParseDateTime(text, format);
  if (!v && log_)
    log_->Warning("KoGameManager.StrTimeToDateTime: " + Shown(text) + " does not fit " + Shown(format));
  return v;
}

std::optional<std::string> GameTime::AddTimes(std::string_view text, int64_t years, int64_t months, int64_t days,
                                              int64_t hours, int64_t minutes, int64_t seconds) const {
  auto v = Read(text, "AddTimes");
  if (!v) return std::nullopt;
  // Bounded so that the sum cannot overflow; a shift beyond this means nothing.
  auto clampAbs = [](int64_t x, int64_t lim) { return x < -lim ? -lim : (x > lim ? lim : x); };
  // Years and months go in as one month count, so the day is cut once, on the final month: 29
  // February 2016 plus 1 year and 1 month is 29 March 2017, not 28 March.
  DateTimeValue r = v->AddMonths(clampAbs(years, 100000) * 12 + clampAbs(months, 1200000));
  int64_t secs = clampAbs(days, 40000000) * 86400 + clampAbs(hours, 1000000000) * 3600 +
                 clampAbs(minutes, 100000000000) * 60 + clampAbs(seconds, 4000000000000);
  return r.AddSeconds(secs).Text();
}

std::optional<std::string> GameTime::GetTimeStr(std::string_view text) const {
  auto v = Read(text, "GetTimeStr");
  if (!v) return std::nullopt;
  return v->Tostring("M月d日");
}

}  // namespace host
