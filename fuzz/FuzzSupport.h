#pragma once
// Shared by the fuzz targets: the input as text, a log that keeps nothing
// and prints nothing, and the real configuration tables loaded once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Logic/ExcelManager.h"
#include "host/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A log for parsers under test: every bad input writes a line, and a
// fuzzer feeds millions of them.
inline host::Log& QuietLog() {
  static host::Log* log = [] {
    auto* l = new host::Log;
    l->SetSink({});
    return l;
  }();
  log->Clear();
  return *log;
}

inline const game::ExcelManager& Tables() {
  static game::ExcelManager* excel = [] {
    static host::Log log;
    log.SetSink({});
    auto* e = new game::ExcelManager(KO_DATA_ROOT, log);
    if (!e->Load()) std::abort();  // a fuzz run against no tables would prove nothing
    return e;
  }();
  return *excel;
}

// The input split at its first newline: a selector or name, then the rest.
inline std::pair<std::string_view, std::string_view> Head(std::string_view text) {
  const size_t nl = text.find('\n');
  if (nl == std::string_view::npos) return {text, {}};
  return {text.substr(0, nl), text.substr(nl + 1)};
}

}  // namespace fuzz
