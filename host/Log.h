#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Log, Warning, Error };

// The host log. Lines are kept (bounded) so tests can read what was logged;
// an error line never unwinds the caller.
class Log {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view t) { Write(LogLevel::Log, t); }
  void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
  void Error(std::string_view t) { Write(LogLevel::Error, t); }

  // Where lines go besides the kept list; stderr by default, nothing when null.
  void SetSink(std::function<void(const Line&)> sink) { sink_ = std::move(sink); }
  void SetEcho(bool echo) { echo_ = echo; }

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view needle) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  std::function<void(const Line&)> sink_;
  bool echo_ = false;
  static constexpr size_t kMaxKept = 4096;
};

}  // namespace host
