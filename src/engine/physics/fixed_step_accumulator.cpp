#include "engine/physics/fixed_step_accumulator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sixty frames of 1/60 s must make sixty steps even when the sum rounds a hair short.
constexpr double kRoundingSlack = FixedStepAccumulator::kStep * 1e-6;

}  // namespace

int FixedStepAccumulator::Advance(double deltaSeconds) {
  if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0.0) return 0;
  pending += deltaSeconds;
  const double due = std::floor((pending + kRoundingSlack) / kStep);
  pending -= due * kStep;
  // After an enormous frame the subtraction is too coarse to trust: start the next step afresh.
  if (!(pending >= 0.0 && pending < kStep)) pending = 0.0;
  if (due <= kMaxStepsPerFrame) return static_cast<int>(due);
  dropped += static_cast<long long>(std::min(due - kMaxStepsPerFrame, 1e15));
  return kMaxStepsPerFrame;
}

}  // namespace engine
