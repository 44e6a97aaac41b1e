#include "levels/straight_levels_order.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "support/case_name.h"

namespace {

using twindle::StraightLevelsOrder;

StraightLevelsOrder Order(std::vector<std::string> tutorial, std::vector<std::string> main) {
  StraightLevelsOrder order;
  order.TutorialLevelsOrder = std::move(tutorial);
  order.MainLevelsOrder = std::move(main);
  return order;
}

// The ids levels 1…count play.
std::vector<std::string> Played(const StraightLevelsOrder& order, int count) {
  engine::RandomStream random(1);
  std::vector<std::string> ids;
  for (int number = 1; number <= count; ++number)
    ids.push_back(order.GetLevelOrder(number, random).LevelId);
  return ids;
}

struct OrderCase {
  const char* name;
  bool cycling;
  int cyclingStart;
  std::vector<std::string> expected;
};

class StraightLevelsOrderTable : public testing::TestWithParam<OrderCase> {};

TEST_P(StraightLevelsOrderTable, PlaysTheTutorialThenTheMainListThenItsRepetition) {
  StraightLevelsOrder order = Order({"t1", "t2"}, {"m1", "m2", "m3", "m4", "m5"});
  order.CyclingEnabled = GetParam().cycling;
  order.CyclingStartNumber = GetParam().cyclingStart;
  EXPECT_EQ(Played(order, 12), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StraightLevelsOrderTable,
    testing::Values(
        OrderCase{"CyclingFromThree",
                  true,
                  3,
                  {"t1", "t2", "m1", "m2", "m3", "m4", "m5", "m3", "m4", "m5", "m3", "m4"}},
        OrderCase{"CyclingFromOne",
                  true,
                  1,
                  {"t1", "t2", "m1", "m2", "m3", "m4", "m5", "m1", "m2", "m3", "m4", "m5"}},
        OrderCase{"CyclingFromTheLast",
                  true,
                  5,
                  {"t1", "t2", "m1", "m2", "m3", "m4", "m5", "m5", "m5", "m5", "m5", "m5"}},
        OrderCase{"NoCycling",
                  false,
                  3,
                  {"t1", "t2", "m1", "m2", "m3", "m4", "m5", "m5", "m5", "m5", "m5", "m5"}}),
    support::CaseName());

TEST(StraightLevelsOrderTest, MarksOnlyTheTutorialNumbersAsTutorial) {
  const StraightLevelsOrder order = Order({"t1", "t2"}, {"m1"});
  engine::RandomStream random(1);
  EXPECT_TRUE(order.GetLevelOrder(1, random).IsTutorial);
  EXPECT_TRUE(order.GetLevelOrder(2, random).IsTutorial);
  EXPECT_FALSE(order.GetLevelOrder(3, random).IsTutorial);
  EXPECT_FALSE(order.GetLevelOrder(9, random).IsTutorial);
}

TEST(StraightLevelsOrderTest, RandomModePicksFromItsStartOnceForEachNumber) {
  StraightLevelsOrder order = Order({"t1"}, {"m1", "m2", "m3", "m4", "m5"});
  order.CyclingEnabled = true;
  order.RandomEnabled = true;
  order.RandomStartNumber = 3;
  engine::RandomStreams streams(42);
  engine::RandomStream random = streams.Stream("levels");
  std::vector<std::string> first;
  for (int number = 7; number <= 40; ++number)
    first.push_back(order.GetLevelOrder(number, random).LevelId);
  EXPECT_THAT(first, testing::Each(testing::AnyOf("m3", "m4", "m5")));
  EXPECT_THAT(first, testing::Contains("m3"));
  EXPECT_THAT(first, testing::Contains("m5"));
  // Asked again, with draws that would differ, every number keeps its pick.
  for (int number = 7; number <= 40; ++number)
    EXPECT_EQ(order.GetLevelOrder(number, random).LevelId, first[number - 7]) << number;
  EXPECT_EQ(order.GetLevelOrder(6, random).LevelId, "m5");
}

TEST(StraightLevelsOrderTest, TheSameSeedPicksTheSameLevels) {
  const auto picks = [] {
    StraightLevelsOrder order = Order({}, {"m1", "m2", "m3", "m4"});
    order.CyclingEnabled = true;
    order.RandomEnabled = true;
    engine::RandomStream random = engine::RandomStreams(9).Stream("levels");
    std::vector<std::string> ids;
    for (int number = 5; number <= 20; ++number)
      ids.push_back(order.GetLevelOrder(number, random).LevelId);
    return ids;
  };
  EXPECT_EQ(picks(), picks());
}

}  // namespace
