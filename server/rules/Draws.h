#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "host/loop/RandomSource.h"

namespace server {

// The draws every rule of the server makes, from the server's one seeded
// source. RandomSource::Int is half-open ([min, max)); these say what they
// mean, so that no rule cuts the last entry of a list off by passing n - 1.

// An index 0 to count - 1, each equally likely; 0 when count is 0.
size_t PickIndex(size_t count, host::RandomSource& random);

// One element of a non-empty list (a vector, an array), each equally likely.
template <class List>
const auto& PickFrom(const List& list, host::RandomSource& random) {
  return list[PickIndex(std::size(list), random)];
}

// A whole number from low to high, both included; low when high < low.
int64_t Between(int64_t low, int64_t high, host::RandomSource& random);

}  // namespace server
