/*
 * Turns half-open random draws into list indexes and inclusive ranges; an empty list or range uses
 * no draw.
 */
#include "server/rules/Draws.h"

namespace server {

size_t PickIndex(size_t count, host::RandomSource& random) {
  if (count == 0) return 0;
  return static_cast<size_t>(random.Int(0, static_cast<int64_t>(count)));
}

int64_t Between(int64_t low, int64_t high, host::RandomSource& random) {
  if (high < low) return low;
  return random.Int(low, high + 1);
}

}  // namespace server
