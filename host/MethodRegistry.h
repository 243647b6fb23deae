#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "host/HostValue.h"

namespace host {

// Entry points the host calls by "Module.Function" name: reply callbacks,
// a view's OnDestroy, list-row callbacks, channel and payment calls.
// Calling a name nobody registered does nothing, as a script host would.
class MethodRegistry {
 public:
  using Fn = std::function<void(const HostArgs&)>;

  void Register(const std::string& name, Fn fn) { fns_[name] = std::move(fn); }
  void Unregister(const std::string& name) { fns_.erase(name); }
  bool Has(const std::string& name) const { return fns_.count(name) != 0; }

  // Returns whether a function of that name ran.
  bool Call(const std::string& name, const HostArgs& args = {}) const {
    auto it = fns_.find(name);
    if (it == fns_.end()) return false;
    Fn fn = it->second;  // a copy: the call may re-register its own name
    fn(args);
    return true;
  }

 private:
  std::unordered_map<std::string, Fn> fns_;
};

}  // namespace host
