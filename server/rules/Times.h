#pragma once
#include <cstdint>
#include <string>

namespace server {

// Instants of the server's clock (milliseconds since 1970, UTC) as the
// records write them.

// "yyyyMMddHHmmss".
std::string DigitsTime(int64_t millis);
// The day, "yyyyMMdd" (the month card's dates, the day counters).
std::string CardDay(int64_t millis);

}  // namespace server
