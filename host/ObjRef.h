#pragma once
#include <cstdint>
#include <functional>

namespace host {

// A weak handle to a scene object. The slot's generation is bumped when the
// object dies, so a stale handle resolves to nothing instead of a new object.
struct ObjRef {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t gen = 0;

  bool IsNull() const { return index == 0; }
  friend bool operator==(const ObjRef&, const ObjRef&) = default;
};

}  // namespace host

template <>
struct std::hash<host::ObjRef> {
  size_t operator()(const host::ObjRef& r) const noexcept {
    return (static_cast<size_t>(r.gen) << 32) ^ r.index;
  }
};
