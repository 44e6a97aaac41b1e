/*
 * Pins down which level id a level number plays. Numbers count from 1 through the tutorial ids,
 * then the main ids; past the end the order cycles, draws at random or repeats the last id. Order
 * builds a configuration and Played lists the ids for the first numbers, which two tables compare
 * with expected sequences, one for valid settings and one for broken ones. The remaining tests
 * cover the tutorial mark, remembered random picks, and numbers or lists that cannot be played.
 */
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
  // A fixed seed keeps runs alike. The expected lists of both tables hold no random picks, so they
  // do not depend on its value.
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

// Two tutorial and five main ids fill levels 1 to 7, so level 8 is the first repeated one. With a
// start of 3 the cycle is m3, m4, m5, three long: level 12 is 4 steps past level 8, 4 mod 3 is 1,
// and one step after m3 is m4.
TEST_P(StraightLevelsOrderTable, PlaysTheTutorialThenTheMainListThenItsRepetition) {
  StraightLevelsOrder order = Order({"t1", "t2"}, {"m1", "m2", "m3", "m4", "m5"});
  order.CyclingEnabled = GetParam().cycling;
  order.CyclingStartNumber = GetParam().cyclingStart;
  EXPECT_EQ(Played(order, 12), GetParam().expected);
  EXPECT_TRUE(order.Problems().empty());
}

// The starts cover both ends of the list: 1 repeats all five ids, 5 repeats m5 alone. The last
// case keeps a start of 3 with cycling off, to show that the start is then ignored and m5 repeats.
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
  // Level 9 lies past all three ids, so a repeated level is not marked as tutorial either.
  EXPECT_FALSE(order.GetLevelOrder(9, random).IsTutorial);
}

TEST(StraightLevelsOrderTest, RandomModePicksFromItsStartOnceForEachNumber) {
  StraightLevelsOrder order = Order({"t1"}, {"m1", "m2", "m3", "m4", "m5"});
  order.CyclingEnabled = true;
  order.RandomEnabled = true;
  // Counts from 1 within the main list, so 3 allows m3, m4 and m5.
  order.RandomStartNumber = 3;
  engine::RandomStreams streams(42);
  engine::RandomStream random = streams.Stream("levels");
  std::vector<std::string> first;
  // One tutorial and five main ids end at level 6, which makes 7 the first number that draws.
  for (int number = 7; number <= 40; ++number)
    first.push_back(order.GetLevelOrder(number, random).LevelId);
  EXPECT_THAT(first, testing::Each(testing::AnyOf("m3", "m4", "m5")));
  // Finding both m3 and m5 among the 34 picks shows that the range includes its first and its last
  // entry.
  EXPECT_THAT(first, testing::Contains("m3"));
  EXPECT_THAT(first, testing::Contains("m5"));
  // Asked again, with draws that would differ, every number keeps its pick.
  for (int number = 7; number <= 40; ++number)
    EXPECT_EQ(order.GetLevelOrder(number, random).LevelId, first[number - 7]) << number;
  // The last number before the random part still plays its fixed entry.
  EXPECT_EQ(order.GetLevelOrder(6, random).LevelId, "m5");
}

TEST(StraightLevelsOrderTest, TheSameSeedPicksTheSameLevels) {
  const auto picks = [] {
    // Each call builds a new order and a new stream, so equal results come from the seed and not
    // from picks remembered by a shared order.
    StraightLevelsOrder order = Order({}, {"m1", "m2", "m3", "m4"});
    order.CyclingEnabled = true;
    order.RandomEnabled = true;
    engine::RandomStream random = engine::RandomStreams(9).Stream("levels");
    std::vector<std::string> ids;
    // Four main ids and no tutorial put every number from 5 on in the random part.
    for (int number = 5; number <= 20; ++number)
      ids.push_back(order.GetLevelOrder(number, random).LevelId);
    return ids;
  };
  EXPECT_EQ(picks(), picks());
}

TEST(StraightLevelsOrderTest, ALevelNumberBelowOneIsRefused) {
  const StraightLevelsOrder order = Order({"t1"}, {"m1"});
  engine::RandomStream random(1);
  for (const int number : {0, -1}) {
    try {
      (void)order.GetLevelOrder(number, random);
      // Reached only when nothing was thrown; an exception of another type leaves the loop and
      // fails the test.
      ADD_FAILURE() << number;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()),
                "Level number must be at least 1, got " + std::to_string(number));
    }
  }
}

// An order that cannot be played as configured is reported, and past the main list plays the
// last entry that exists instead of dividing by zero or reading outside the list.
struct BrokenCase {
  const char* name;
  std::vector<std::string> tutorial;
  std::vector<std::string> main;
  bool cycling;
  int cyclingStart;
  bool random;
  int randomStart;
  // Its length also sets how many levels the test plays.
  std::vector<std::string> expected;
  // The one message expected from Problems; a second one would fail the comparison.
  std::string problem;
};

class BrokenOrderTable : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenOrderTable, IsReportedAndFallsBackToTheLastValidEntry) {
  const BrokenCase& broken = GetParam();
  StraightLevelsOrder order = Order(broken.tutorial, broken.main);
  order.CyclingEnabled = broken.cycling;
  order.CyclingStartNumber = broken.cyclingStart;
  order.RandomEnabled = broken.random;
  order.RandomStartNumber = broken.randomStart;
  // Problems is asked before a level is played, so the report comes from the settings alone and
  // needs no failed lookup.
  EXPECT_EQ(order.Problems(), std::vector<std::string>{broken.problem});
  EXPECT_EQ(Played(order, static_cast<int>(broken.expected.size())), broken.expected);
}

// Each broken start lies just outside the list or well below it. With t1 and three main ids,
// levels 1 to 4 are regular, and levels 5 and 6 fall back to m3. An empty main list falls back to
// the tutorial instead, so levels 3 and 4 play t2. In the random cases the cycling start is a
// valid 1, so only the random start is reported.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BrokenOrderTable,
    testing::Values(
        BrokenCase{"EmptyMainList",
                   {"t1", "t2"},
                   {},
                   true,
                   1,
                   false,
                   1,
                   {"t1", "t2", "t2", "t2"},
                   "Levels order: MainLevelsOrder is empty (2 tutorial ids); the levels after the "
                   "tutorial play its last id"},
        BrokenCase{"CyclingStartZero",
                   {"t1"},
                   {"m1", "m2", "m3"},
                   true,
                   0,
                   false,
                   1,
                   {"t1", "m1", "m2", "m3", "m3", "m3"},
                   "Levels order: CyclingStartNumber 0 is outside 1…3; the levels after the main "
                   "list play its last id"},
        BrokenCase{"CyclingStartPastTheList",
                   {"t1"},
                   {"m1", "m2", "m3"},
                   true,
                   4,
                   false,
                   1,
                   {"t1", "m1", "m2", "m3", "m3", "m3"},
                   "Levels order: CyclingStartNumber 4 is outside 1…3; the levels after the main "
                   "list play its last id"},
        BrokenCase{"CyclingStartNegative",
                   {},
                   {"m1", "m2"},
                   true,
                   -3,
                   false,
                   1,
                   {"m1", "m2", "m2", "m2"},
                   "Levels order: CyclingStartNumber -3 is outside 1…2; the levels after the main "
                   "list play its last id"},
        BrokenCase{"RandomStartPastTheList",
                   {"t1"},
                   {"m1", "m2", "m3"},
                   true,
                   1,
                   true,
                   4,
                   {"t1", "m1", "m2", "m3", "m3", "m3"},
                   "Levels order: RandomStartNumber 4 is outside 1…3; the levels after the main "
                   "list play its last id"},
        BrokenCase{"RandomStartZero",
                   {"t1"},
                   {"m1", "m2", "m3"},
                   true,
                   1,
                   true,
                   0,
                   {"t1", "m1", "m2", "m3", "m3", "m3"},
                   "Levels order: RandomStartNumber 0 is outside 1…3; the levels after the main "
                   "list play its last id"}),
    support::CaseName());

// Both starts are out of range for two ids, yet neither counts while its mode is off. Cycling is
// then enabled with a valid start, and the random start of 9 still goes unreported.
TEST(StraightLevelsOrderTest, StartNumbersOfModesThatAreOffAreNotChecked) {
  StraightLevelsOrder order = Order({}, {"m1", "m2"});
  order.CyclingStartNumber = 0;
  order.RandomStartNumber = 9;
  EXPECT_TRUE(order.Problems().empty());
  order.CyclingEnabled = true;
  order.CyclingStartNumber = 1;
  EXPECT_TRUE(order.Problems().empty());
}

TEST(StraightLevelsOrderTest, AnOrderWithNoIdsAtAllIsAClearError) {
  const StraightLevelsOrder order;
  engine::RandomStream random(1);
  // The inner catch checks the message and the outer macro checks the type, which is why the
  // exception is thrown on after the comparison.
  EXPECT_THROW(
      {
        try {
          (void)order.GetLevelOrder(1, random);
        } catch (const std::out_of_range& error) {
          EXPECT_STREQ(error.what(), "Levels order has no level ids");
          // Without this the macro would see no exception and report a failure.
          throw;
        }
      },
      std::out_of_range);
}

}  // namespace
