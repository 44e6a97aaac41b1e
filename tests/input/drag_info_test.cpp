/*
 * Checks the record of a pointer drag, which keeps the start, previous and current positions and
 * derives movement and rotation from them. A drag begins with CreateInitialDrag, and each
 * UpdateDrag returns a new record in which the old current position becomes the previous one. The
 * rotation cases build a drag of three positions this way and measure its turn around a given
 * point.
 */
#include "input/drag_info.h"

#include <ostream>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

using twindle::DragInfo;

TEST(DragInfo, StartsStillAndEachUpdateMovesPreviousAlong) {
  const DragInfo start = DragInfo::CreateInitialDrag({10, 20});
  EXPECT_EQ(start.StartPosition(), glm::vec2(10, 20));
  EXPECT_EQ(start.PreviousPosition(), glm::vec2(10, 20));
  EXPECT_EQ(start.CurrentPosition(), glm::vec2(10, 20));
  // All three positions begin equal, so a drag that has not moved has a zero delta.
  EXPECT_EQ(start.Delta(), glm::vec2(0, 0));
  const DragInfo first = DragInfo::UpdateDrag(start, {15, 20});
  const DragInfo second = DragInfo::UpdateDrag(first, {15, 28});
  EXPECT_EQ(second.StartPosition(), glm::vec2(10, 20));
  EXPECT_EQ(second.PreviousPosition(), glm::vec2(15, 20));
  EXPECT_EQ(second.CurrentPosition(), glm::vec2(15, 28));
  // Delta covers the last update only, (15, 28) minus (15, 20), while the overall delta reaches
  // back to the start: (15, 28) minus (10, 20) is (5, 8).
  EXPECT_EQ(second.Delta(), glm::vec2(0, 8));
  EXPECT_EQ(second.OverallDelta(), glm::vec2(5, 8));
  // Records are values: updating one leaves the other as it was.
  EXPECT_EQ(first.CurrentPosition(), glm::vec2(15, 20));
}

// Numbers are printed with two decimals. Delta is (4 - 3.5, -1.25 - 2) and the overall delta is (4
// - 1, -1.25 - 2).
TEST(DragInfo, TextFormListsEveryPosition) {
  const DragInfo drag = DragInfo::UpdateDrag(
      DragInfo::UpdateDrag(DragInfo::CreateInitialDrag({1, 2}), {3.5f, 2}), {4, -1.25f});
  EXPECT_EQ(drag.ToString(),
            "(DragInfo) start position: (1.00, 2.00), previous position: (3.50, 2.00), current "
            "position: (4.00, -1.25), delta: (0.50, -3.25), overall delta: (3.00, -3.25)");
}

struct RotationCase {
  const char* name;
  glm::vec2 start;
  glm::vec2 previous;
  glm::vec2 current;
  glm::vec2 point;
  // Degrees turned around `point` from start to current.
  float overall;
  // Degrees turned around `point` from previous to current.
  float delta;
  // Test listings show the case by its name, not as bytes.
  friend void PrintTo(const RotationCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class DragRotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(DragRotationTest, TurnsAroundThePointCounterClockwisePositive) {
  const RotationCase& turn = GetParam();
  const DragInfo drag = DragInfo::UpdateDrag(
      DragInfo::UpdateDrag(DragInfo::CreateInitialDrag(turn.start), turn.previous), turn.current);
  EXPECT_NEAR(drag.GetOverallRotation(turn.point), turn.overall, 1e-4f);
  EXPECT_NEAR(drag.GetDeltaRotation(turn.point), turn.delta, 1e-4f);
}

// Angles are kept within half a turn, with exactly half reported as 180. In
// PastHalfWrapsToNegative the pointer ends at -90 degrees, so the overall turn is -90 and not 270.
// Its previous position lies at about 179.9427 degrees; the raw difference of -269.9427 gains 360
// and becomes 90.0573. A start on the point itself has no direction to measure from, so the turn
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Rotations, DragRotationTest,
    testing::Values(
        RotationCase{"QuarterTurnLeft", {1, 0}, {1, 1}, {0, 1}, {0, 0}, 90.0f, 45.0f},
        RotationCase{"QuarterTurnRight", {1, 0}, {1, 0}, {0, -1}, {0, 0}, -90.0f, -90.0f},
        RotationCase{"AroundAnotherPoint", {12, 10}, {12, 10}, {10, 12}, {10, 10}, 90.0f, 90.0f},
        RotationCase{"LengthDoesNotMatter", {2, 0}, {2, 0}, {0, 7}, {0, 0}, 90.0f, 90.0f},
        RotationCase{"NoTurn", {3, 4}, {3, 4}, {6, 8}, {0, 0}, 0.0f, 0.0f},
        RotationCase{"HalfTurnIsAtTheEdge", {1, 0}, {0, 1}, {-1, 0}, {0, 0}, 180.0f, 90.0f},
        RotationCase{
            "PastHalfWrapsToNegative", {1, 0}, {-1, 0.001f}, {0, -1}, {0, 0}, -90.0f, 90.0573f},
        RotationCase{"OnThePointThereIsNoTurn", {0, 0}, {0, 0}, {5, 5}, {0, 0}, 0.0f, 0.0f}),
    support::CaseName());

}  // namespace
