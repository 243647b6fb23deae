/*
 * Passes a line to the sink and, if echo is on, to stderr, then keeps it in a bounded list that
 * Contains searches.
 */
#include "host/Log.h"

#include <cstdio>

namespace host {

void Log::Write(LogLevel level, std::string_view text) {
  Line line{level, std::string(text)};
  if (sink_) sink_(line);
  if (echo_) {
    static const char* tags[] = {"log", "warning", "error"};
    std::fprintf(stderr, "[%s] %s\n", tags[static_cast<int>(level)], line.text.c_str());
  }
  // At 4096 lines the oldest 2048 go at once, so the costly shift is rare.
  if (lines_.size() >= kMaxKept) lines_.erase(lines_.begin(), lines_.begin() + kMaxKept / 2);
  lines_.push_back(std::move(line));
}

bool Log::Contains(std::string_view needle) const {
  for (const auto& l : lines_)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace host
