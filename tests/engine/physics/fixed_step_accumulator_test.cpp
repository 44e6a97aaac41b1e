/*
 * Feeds lists of frame times to a FixedStepAccumulator and compares the number of fixed steps due
 * after each frame. One accumulator lives through a whole case, so time left over from one frame
 * counts toward the next. At the end the dropped steps and the pending remainder are checked too.
 */
#include "engine/physics/fixed_step_accumulator.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using engine::FixedStepAccumulator;

constexpr double kStep = FixedStepAccumulator::kStep;

struct AccumulationCase {
  const char* name;
  std::vector<double> frames;  // seconds each
  std::vector<int> steps;      // due after each frame
  long long dropped;
};

// In the clamped case 12.25 steps arrive: 5 run, 7 are dropped and the quarter stays, so 0.75 more
// makes one step. For the enormous frame the dropped count stops at 10^15, and the next frame must
// still give exactly one step.
const AccumulationCase kAccumulationCases[] = {
    {"OneStepPerSixtiethOfASecond", std::vector<double>(60, kStep), std::vector<int>(60, 1), 0},
    {"TwoAndAHalfFramesMakeTwoStepsAndTheHalfWaits", {2.5 * kStep, 0.5 * kStep}, {2, 1}, 0},
    {"ShortFramesAddUp", {0.4 * kStep, 0.4 * kStep, 0.4 * kStep}, {0, 0, 1}, 0},
    {"ALongFrameIsClampedAndTheRestDropped", {12.25 * kStep, 0.75 * kStep}, {5, 1}, 7},
    {"ClampedExactlyAtTheLimit", {5 * kStep}, {5}, 0},
    {"NothingForZeroNegativeOrNonFiniteTimes",
     {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()},
     {0, 0, 0, 0},
     0},
    {"AnEnormousFrameDoesNotPoisonTheNext", {1e300, kStep}, {5, 1}, 1000000000000000},
};

class FixedStepAccumulatorTest : public testing::TestWithParam<AccumulationCase> {};

TEST_P(FixedStepAccumulatorTest, RunsTheWholeStepsDueAndKeepsTheRemainder) {
  FixedStepAccumulator accumulator;
  std::vector<int> steps;
  for (const double frame : GetParam().frames)
    steps.push_back(accumulator.Advance(frame));
  EXPECT_EQ(steps, GetParam().steps);
  EXPECT_EQ(accumulator.DroppedSteps(), GetParam().dropped);
  // Whatever the frames were, less than one whole step may be left waiting.
  EXPECT_GE(accumulator.Pending(), 0.0);
  EXPECT_LT(accumulator.Pending(), kStep);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepAccumulatorTest, testing::ValuesIn(kAccumulationCases),
                         support::CaseName());

}  // namespace
