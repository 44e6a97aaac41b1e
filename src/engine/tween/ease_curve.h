#pragma once

// An authored easing curve: keyframes with tangents, evaluated as a cubic Hermite curve between
// neighbouring keys and held flat before the first key and after the last. Time runs over the
// tween's progress (0 to 1); values are eased progress (0 at the start value, 1 at the end).

#include <vector>

#include "engine/scene/field_visitor.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) arriving at and leaving the key.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  void Visit(FieldVisitor& visitor);
};

struct EaseCurve {
  // In time order.
  std::vector<Keyframe> keys;

  void Visit(FieldVisitor& visitor);
  // Zero without keys.
  [[nodiscard]] float Evaluate(float time) const;
};

}  // namespace engine
