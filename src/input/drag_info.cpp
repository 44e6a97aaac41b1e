/*
 * Builds the successive records of a drag and measures its turn around a point. Both rotations
 * share one signed-angle helper and differ only in where they start from: the press, or the
 * previous step.
 */
#include "input/drag_info.h"

#include <cmath>

#include <fmt/core.h>

#include "input/vector_text.h"

namespace twindle {

namespace {

// Zero when either vector has no length: there is no turn to speak of.
float SignedAngleDegrees(glm::vec2 from, glm::vec2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  constexpr float kDegreesPerRadian = 57.29577951308232f;
  // The vectors need no normalising, since cross and dot scale alike. From (1, 0) to (0, 1) they
  // are 1 and 0, which gives 90.
  return std::atan2(cross, dot) * kDegreesPerRadian;
}

}  // namespace

DragInfo DragInfo::CreateInitialDrag(glm::vec2 start) {
  return {start, start, start};
}

DragInfo DragInfo::UpdateDrag(const DragInfo& drag, glm::vec2 current) {
  return {drag.startPosition, drag.currentPosition, current};
}

float DragInfo::GetOverallRotation(glm::vec2 point) const {
  // Whole turns are not counted: a drag three quarters round counter-clockwise reads as -90, not
  // 270.
  return SignedAngleDegrees(startPosition - point, currentPosition - point);
}

float DragInfo::GetDeltaRotation(glm::vec2 point) const {
  return SignedAngleDegrees(previousPosition - point, currentPosition - point);
}

std::string DragInfo::ToString() const {
  return fmt::format(
      "(DragInfo) start position: {}, previous position: {}, current position: {}, delta: {}, "
      "overall delta: {}",
      VectorText(startPosition), VectorText(previousPosition), VectorText(currentPosition),
      VectorText(delta), VectorText(OverallDelta()));
}

}  // namespace twindle
