/*
 * Checks the seeded generator for repeatable sequences, for streams that differ by name and by
 * seed, and for results inside their bounds. Every test uses fixed seeds, so even the statistical
 * one gives the same result on each run. Draws and the range and shuffle tests compare or bound
 * what a stream returns, while one test pins literal values to catch a changed sequence.
 */
#include "engine/random/random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The stream is taken by value, so drawing advances this copy and leaves a caller's stream where
// it was.
std::vector<std::uint64_t> Draws(engine::RandomStream stream, int count) {
  std::vector<std::uint64_t> values;
  for (int index = 0; index < count; ++index)
    values.push_back(stream.NextU64());
  return values;
}

TEST(RandomTest, StreamsAreReproducibleAndIndependentByName) {
  const engine::RandomStreams streams(42);
  EXPECT_EQ(Draws(streams.Stream("layout"), 8),
            Draws(engine::RandomStreams(42).Stream("layout"), 8));
  EXPECT_NE(Draws(streams.Stream("layout"), 8), Draws(streams.Stream("bot"), 8));
  EXPECT_NE(Draws(streams.Stream("layout"), 8),
            Draws(engine::RandomStreams(43).Stream("layout"), 8));
}

// Pinned so that a change to the generator, which would change every replay, cannot go unseen.
TEST(RandomTest, SequenceIsPinned) {
  // The literals depend on the seed, the stream's name, the generator and the way Range maps a
  // draw, so a change to any of these can trip the test. Order matters too, since each loop pass
  // takes the next draw.
  engine::RandomStream stream = engine::RandomStreams(7).Stream("layout");
  const std::array<std::int64_t, 6> expected = {57, 667, 113, 136, 307, 367};
  for (const std::int64_t value : expected)
    EXPECT_EQ(stream.Range(0, 1000), value);
}

struct RangeCase {
  std::int64_t minInclusive;
  std::int64_t maxExclusive;
};

class RandomRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysInsideTheRange) {
  const auto [low, high] = GetParam();
  engine::RandomStream stream(99);
  for (int draw = 0; draw < 2000; ++draw) {
    const std::int64_t value = stream.Range(low, high);
    // An empty or reversed range yields its lower bound instead of failing: {3, 3} gives 3 and
    // {10, -10} gives 10.
    if (high <= low) {
      ASSERT_EQ(value, low);
    } else {
      ASSERT_GE(value, low);
      ASSERT_LT(value, high);
    }
  }
}

// The widest case has a span of 2^64 - 1, which overflows a signed 64-bit subtraction. The last
// one allows just three values, from max - 3 to max - 1, right at the edge of the type.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{-5, 5},
                                         RangeCase{3, 3}, RangeCase{10, -10},
                                         RangeCase{std::numeric_limits<std::int64_t>::min(),
                                                   std::numeric_limits<std::int64_t>::max()},
                                         RangeCase{std::numeric_limits<std::int64_t>::max() - 3,
                                                   std::numeric_limits<std::int64_t>::max()}));

TEST(RandomTest, SmallRangeHitsEveryValue) {
  engine::RandomStream stream(5);
  std::array<int, 6> counts{};
  for (int draw = 0; draw < 6000; ++draw)
    ++counts[static_cast<std::size_t>(stream.Range(0, 6))];
  // A fair draw gives about 1000 hits per value with a standard deviation near 29, so 800 is far
  // below chance variation but still exposes a skewed or missing value.
  for (const int count : counts)
    EXPECT_GT(count, 800);
}

TEST(RandomTest, ValueIsInTheUnitInterval) {
  engine::RandomStream stream(11);
  for (int draw = 0; draw < 10000; ++draw) {
    const double value = stream.Value();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
  const double between = stream.Uniform(-2.0, 3.0);
  EXPECT_GE(between, -2.0);
  // The upper bound is allowed here, unlike for Value, whose interval is half open.
  EXPECT_LE(between, 3.0);
}

TEST(RandomTest, ShuffleIsAReproduciblePermutation) {
  std::vector<int> first(20);
  std::iota(first.begin(), first.end(), 0);
  std::vector<int> second = first;
  engine::RandomStream a(3);
  engine::RandomStream b(3);
  // Two streams with equal seeds shuffle equal inputs, so any difference between the results would
  // have to come from hidden state.
  a.Shuffle(std::span(first));
  b.Shuffle(std::span(second));

  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(20);
  std::iota(identity.begin(), identity.end(), 0);
  // Sorting back to 0..19 proves that no element was lost or doubled. The check after it rules out
  // a shuffle that does nothing.
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(first, identity);
}

}  // namespace
