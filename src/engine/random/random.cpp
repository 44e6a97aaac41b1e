/*
 * Derives named random streams from one seed and turns their raw 64-bit output into integers and
 * doubles. A stream's four state words are filled by SplitMix64, and each draw goes through
 * NextU64, which advances them, so the order of calls decides the results.
 */
#include "engine/random/random.h"

#include <cstdint>

namespace engine {

namespace {

// Advances the caller's counter, so repeated calls differ. The mixing is reversible: four
// successive counters give four different words, never the all-zero state in which NextU64 would
// stick.
std::uint64_t SplitMix64(std::uint64_t& value) {
  std::uint64_t mixed = (value += 0x9E3779B97F4A7C15ULL);
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
  return mixed ^ (mixed >> 31);
}

// Needs bits in 1..63, as 0 would shift by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char character : text) {
    // Without the cast, bytes above 127 would hash differently where char is signed.
    hash ^= static_cast<unsigned char>(character);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

}  // namespace

RandomStream::RandomStream(std::uint64_t seed) {
  std::uint64_t mixer = seed;
  for (auto& word : state)
    word = SplitMix64(mixer);
}

// xoshiro256**
std::uint64_t RandomStream::NextU64() {
  const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
  // Taken before state[1] changes below.
  const std::uint64_t shifted = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= shifted;
  state[3] = RotateLeft(state[3], 45);
  return result;
}

std::int64_t RandomStream::Range(std::int64_t minInclusive, std::int64_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span =
      static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(minInclusive);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For a span of 10 the limit ends in 610, so the top six values are redrawn.
  std::uint64_t draw = NextU64();
  while (draw >= limit)
    draw = NextU64();
  // Unsigned addition wraps correctly for negative minimums: -5 plus remainder 7 gives 2.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(minInclusive) + draw % span);
}

double RandomStream::Value() {
  // The top 53 bits fill a double's mantissa exactly.
  return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

double RandomStream::Uniform(double minInclusive, double maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

// Works on a copy of the seed, so each call restarts the named stream from its beginning.
RandomStream RandomStreams::Stream(std::string_view name) const {
  std::uint64_t mixer = seed;
  return RandomStream(SplitMix64(mixer) ^ Fnv1a(name));
}

}  // namespace engine
