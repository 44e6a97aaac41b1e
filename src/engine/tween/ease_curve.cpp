/*
 * Evaluates a keyframed curve and hands its fields to a visitor. Evaluate settles the empty curve
 * and the flat ends first, then finds the two keys around the time and blends their values and
 * slopes. The search relies on the keys being in time order, which nothing here enforces.
 */
#include "engine/tween/ease_curve.h"

#include <algorithm>

namespace engine {

void Keyframe::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "time", time);
  VisitField(visitor, "value", value);
  VisitField(visitor, "inTangent", inTangent);
  VisitField(visitor, "outTangent", outTangent);
}

void EaseCurve::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "keys", keys);
}

float EaseCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the one before it exists since time is past the first key.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float at, const Keyframe& key) { return at < key.time; });
  const Keyframe& from = *(next - 1);
  const Keyframe& to = *next;
  const float span = to.time - from.time;
  if (span <= 0.0f) return to.value;
  const float s = (time - from.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // The four weights belong to the values and slopes at both ends. Slopes are per unit of time
  // while s runs from 0 to 1, hence the factor span below. With values 0 and 1 and flat tangents,
  // s = 0.25 gives 0.15625.
  const float startWeight = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float startSlopeWeight = s3 - 2.0f * s2 + s;
  const float endWeight = -2.0f * s3 + 3.0f * s2;
  const float endSlopeWeight = s3 - s2;
  return startWeight * from.value + startSlopeWeight * span * from.outTangent +
         endWeight * to.value + endSlopeWeight * span * to.inTangent;
}

}  // namespace engine
