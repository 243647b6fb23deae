#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "host/Log.h"
#include "host/NumberText.h"
#include "host/ObjRef.h"

namespace host {

// One argument of a call made by name across the host/logic boundary.
using HostValue = std::variant<std::monostate, bool, int64_t, double, std::string, ObjRef>;
using HostArgs = std::vector<HostValue>;

// Lenient readers: a missing or differently typed argument gives the default.
inline const std::string& ArgText(const HostArgs& a, size_t i) {
  static const std::string empty;
  if (i < a.size())
    if (auto* s = std::get_if<std::string>(&a[i])) return *s;
  return empty;
}
// A number cut toward zero; one outside the integer range (or not finite)
// is bad input: a log line and the default.
inline int64_t ArgInt(const HostArgs& a, size_t i, Log& log) {
  if (i < a.size()) {
    if (auto* v = std::get_if<int64_t>(&a[i])) return *v;
    if (auto* d = std::get_if<double>(&a[i])) {
      if (auto whole = IntegerOf<int64_t>(*d)) return *whole;
      char shown[32];
      std::snprintf(shown, sizeof shown, "%g", *d);
      log.Warning("host: argument " + std::to_string(i) + " (" + shown + ") is out of the integer range; read as 0");
      return 0;
    }
    if (auto* b = std::get_if<bool>(&a[i])) return *b ? 1 : 0;
  }
  return 0;
}

inline ObjRef ArgObj(const HostArgs& a, size_t i) {
  if (i < a.size())
    if (auto* o = std::get_if<ObjRef>(&a[i])) return *o;
  return {};
}

}  // namespace host
