/*
 * Expands one 64-bit seed into four state words and draws from them. Unit, Real and Int all
 * consume the same NextBits stream, so adding or reordering draws changes every later value.
 */
#include "host/loop/RandomSource.h"

#include <cmath>

namespace host {

namespace {
// Advances x in the caller, so repeated calls in Seed give different words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  for (auto& w : s_) w = SplitMix(seed);
}

uint64_t RandomSource::NextBits() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53.
double RandomSource::Unit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

double RandomSource::Real(double min, double max) {
  if (!(max > min)) return min;
  double v = min + Unit() * (max - min);
  // Rounding can land exactly on max for wide ranges; keep the range half-open.
  if (v >= max) v = std::nextafter(max, min);
  return v;
}

int64_t RandomSource::Int(int64_t min, int64_t max) {
  if (max <= min) return min;
  // Unsigned subtraction keeps the span right even when max - min would overflow int64_t.
  const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  // limit is a multiple of span; for a span of 10 the top six 64-bit values are redrawn.
  uint64_t x;
  do x = NextBits();
  while (x >= limit);
  return static_cast<int64_t>(static_cast<uint64_t>(min) + x % span);
}

}  // namespace host
