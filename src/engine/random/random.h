#pragma once

// Deterministic randomness. Every feature draws from its own named stream derived from the
// run's seed ("layout", "bot", "ads", "effects"), so adding draws to one never shifts another.
// Our own generator and range reduction: the standard distributions differ between libraries.
// Identifiers and keys never come from here.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed);

  [[nodiscard]] std::uint64_t NextU64();
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  [[nodiscard]] std::int64_t Range(std::int64_t minInclusive, std::int64_t maxExclusive);
  // Uniform in [0, 1).
  [[nodiscard]] double Value();
  // Uniform in [minInclusive, maxInclusive].
  [[nodiscard]] double Uniform(double minInclusive, double maxInclusive);

  template <typename T>
  void Shuffle(std::span<T> items) {
    for (std::size_t index = items.size(); index > 1; --index) {
      const auto other = static_cast<std::size_t>(Range(0, static_cast<std::int64_t>(index)));
      std::swap(items[index - 1], items[other]);
    }
  }

 private:
  std::uint64_t state[4];
};

class RandomStreams {
 public:
  explicit RandomStreams(std::uint64_t seed) : seed(seed) {}

  // The same seed and name always give the same stream.
  [[nodiscard]] RandomStream Stream(std::string_view name) const;

 private:
  std::uint64_t seed;
};

}  // namespace engine
