/*
 * Formats clock milliseconds as digit-only date texts.
 */
#include "server/rules/Times.h"

#include <ctime>

#include "host/native/DateTime.h"

namespace server {

std::string DigitsTime(int64_t millis) {
  // The division drops the part below a second: 1999 is written as second 1.
  std::time_t t = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
  return buf;
}

std::string CardDay(int64_t millis) { return host::DateTimeValue::FromMillis(millis).Tostring("yyyyMMdd"); }

}  // namespace server
