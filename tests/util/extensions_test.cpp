/*
 * Checks two small helpers: one that returns an object's component of a type, adding it when
 * absent, and one that picks a random element of a span. The random tests run a second stream with
 * the same seed beside the first, so they can tell exactly which draws the helper made.
 */
#include "util/extensions.h"

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/headless_engine.h"

namespace {

using corvane::AddOrGetComponent;
using corvane::RandomElement;
using engine::RandomStream;

class Counter : public engine::Component {
 public:
  int count = 0;
};

class Other : public engine::Component {};

TEST(AddOrGetComponentTest, AddsOnceThenReturnsTheSameComponent) {
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  engine::Object& object = world.CreateObject("Holder");
  // An unrelated component, so the lookup has to go by type; it also accounts for one of the two
  // components counted at the end.
  object.AddComponent<Other>();

  Counter& added = AddOrGetComponent<Counter>(object);
  added.count = 7;
  Counter& again = AddOrGetComponent<Counter>(object);

  EXPECT_EQ(&again, &added);
  EXPECT_EQ(again.count, 7);
  EXPECT_EQ(object.GetComponent<Counter>(), &added);
  EXPECT_EQ(object.Components().size(), 2u);
}

TEST(RandomElementTest, EmptyListGivesNullAndDrawsNothing) {
  RandomStream random(11);
  RandomStream twin(11);
  std::vector<int> empty;
  EXPECT_EQ(RandomElement(std::span(empty), random), nullptr);
  // Equal next numbers show that the empty list did not advance the stream.
  EXPECT_EQ(random.NextU64(), twin.NextU64());
}

TEST(RandomElementTest, DrawsTheStreamsIndexOverTheWholeList) {
  RandomStream random(42);
  RandomStream twin(42);
  std::array<int, 6> list{10, 11, 12, 13, 14, 15};
  std::set<int> seen;
  for (int draw = 0; draw < 300; ++draw) {
    int* element = RandomElement(std::span(list), random);
    // The upper bound is exclusive: Range(0, 6) gives an index from 0 to 5. One draw per element
    // keeps the two streams in step.
    const auto expected = static_cast<std::size_t>(twin.Range(0, 6));
    ASSERT_EQ(element, &list[expected]);
    seen.insert(*element);
  }
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14, 15}));
}

TEST(RandomElementTest, ConstElementsGiveAConstPointer) {
  RandomStream random(3);
  const std::vector<int> single{9};
  const int* element = RandomElement(std::span(single), random);
  // The call inside decltype is not evaluated, so it takes no number from the stream.
  static_assert(std::is_same_v<decltype(RandomElement(std::span(single), random)), const int*>);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element, &single[0]);
}

}  // namespace
