#pragma once
#include <cstdint>

namespace host {

// A seedable pseudo-random source (xoshiro256**, seeded through splitmix64).
// The same seed gives the same sequence on every platform, which the standard
// distributions do not promise; ranges are half-open [min, max).
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x5EEDu) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t NextBits();

  // A real number in [min, max); min when max <= min.
  double Real(double min, double max);
  // An integer in [min, max) without modulo bias; min when max <= min.
  int64_t Int(int64_t min, int64_t max);
  // A real number in [0, 1).
  double Unit();

 private:
  uint64_t s_[4];
};

}  // namespace host
