#pragma once

// Turns frame times into whole fixed steps: time adds up until a step is due, and what is left
// over waits for the next frame. A long frame (a hitch, a breakpoint) runs at most
// kMaxStepsPerFrame steps and drops the rest, so the simulation never falls further behind
// trying to catch up.

namespace engine {

class FixedStepAccumulator {
 public:
  // Seconds of game time per step.
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxStepsPerFrame = 5;

  // Adds `deltaSeconds` (engine clock, scaled) and returns the steps now due, at most
  // kMaxStepsPerFrame. Negative or non-finite times add nothing.
  [[nodiscard]] int Advance(double deltaSeconds);

  // Time waiting for the next step, 0 <= pending < kStep.
  [[nodiscard]] double Pending() const { return pending; }
  // Steps dropped by the clamp since the start.
  [[nodiscard]] long long DroppedSteps() const { return dropped; }

 private:
  double pending = 0.0;
  long long dropped = 0;
};

}  // namespace engine
