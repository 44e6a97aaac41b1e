#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace twindle {

// One step of a press being dragged, in screen pixels. Each step is a new record: the previous
// step's current position becomes this one's previous position.
class DragInfo {
 public:
  // All three positions at `start`, no delta.
  [[nodiscard]] static DragInfo CreateInitialDrag(glm::vec2 start);
  [[nodiscard]] static DragInfo UpdateDrag(const DragInfo& drag, glm::vec2 current);

  [[nodiscard]] glm::vec2 StartPosition() const { return startPosition; }
  [[nodiscard]] glm::vec2 PreviousPosition() const { return previousPosition; }
  [[nodiscard]] glm::vec2 CurrentPosition() const { return currentPosition; }
  // Current minus previous.
  [[nodiscard]] glm::vec2 Delta() const { return delta; }
  // Current minus start.
  [[nodiscard]] glm::vec2 OverallDelta() const { return currentPosition - startPosition; }

  // Degrees from (start - point) to (current - point); counter-clockwise positive, within ±180.
  [[nodiscard]] float GetOverallRotation(glm::vec2 point) const;
  // Degrees from (previous - point) to (current - point), as above.
  [[nodiscard]] float GetDeltaRotation(glm::vec2 point) const;

  // "(DragInfo) start position: (1.00, 2.00), previous position: ..., overall delta: ..."
  [[nodiscard]] std::string ToString() const;

  bool operator==(const DragInfo&) const = default;

 private:
  DragInfo(glm::vec2 start, glm::vec2 previous, glm::vec2 current)
      : startPosition(start),
        previousPosition(previous),
        currentPosition(current),
        delta(current - previous) {}

  glm::vec2 startPosition;
  glm::vec2 previousPosition;
  glm::vec2 currentPosition;
  glm::vec2 delta;
};

}  // namespace twindle
