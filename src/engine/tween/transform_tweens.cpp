/*
 * Starts tweens that drive an object's transform. Each function finds the tween engine of the
 * object's world, gives it a getter and a setter on the transform, and binds the tween to the
 * object. The plain property tweens share TransformTween, and the punch builds its own pair.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/scene/world.h"
#include "engine/tween/tween_engine.h"
#include "engine/tween/tween_error.h"

namespace engine {

namespace {

// An object outside a world has no engine to run the tween, so this throws before any tween is
// made.
TweenEngine& TweensOf(const Object& object) {
  World* world = object.GetWorld();
  if (world == nullptr) throw TweenError("Tween: the object is not in a world");
  return Tweens(*world);
}

// The transform lives as long as the object, and the tween stops when the object goes.
template <typename T, typename Get, typename Set>
Tween TransformTween(Object& object, const T& end, double duration, Get get, Set set) {
  // The lambdas keep this bare pointer beyond the call, so the SetTarget at the end of the chain
  // is what makes the capture valid; a tween made without it could outlive the transform. T
  // follows from `end`: a vec3 or a quat selects the matching To.
  Transform* transform = &object.GetTransform();
  return TweensOf(object)
      .To<T>([transform, get] { return (transform->*get)(); },
             [transform, set](const T& value) { (transform->*set)(value); }, end, duration)
      .SetTarget(object);
}

}  // namespace

Tween TweenPosition(Object& object, const glm::vec3& end, double duration) {
  // Getter and setter must name the same space. Reading Position and writing SetLocalPosition
  // would make an object under a moved parent jump on the first step.
  return TransformTween(object, end, duration, &Transform::Position, &Transform::SetPosition);
}

Tween TweenLocalPosition(Object& object, const glm::vec3& end, double duration) {
  return TransformTween(object, end, duration, &Transform::LocalPosition,
                        &Transform::SetLocalPosition);
}

Tween TweenLocalScale(Object& object, const glm::vec3& end, double duration) {
  return TransformTween(object, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}

Tween TweenLocalScale(Object& object, float end, double duration) {
  // One number scales all three axes: 2 becomes (2, 2, 2).
  return TweenLocalScale(object, glm::vec3(end), duration);
}

Tween TweenRotation(Object& object, const glm::quat& end, double duration) {
  return TransformTween(object, end, duration, &Transform::Rotation, &Transform::SetRotation);
}

Tween TweenLocalRotation(Object& object, const glm::quat& end, double duration) {
  return TransformTween(object, end, duration, &Transform::LocalRotation,
                        &Transform::SetLocalRotation);
}

Tween PunchLocalScale(Object& object, const glm::vec3& punch, double duration, int vibrato,
                      float elasticity) {
  Transform* transform = &object.GetTransform();
  // Punch takes a punch vector, a vibrato and an elasticity rather than an end value, so it cannot
  // go through TransformTween. The same rule holds for the captured pointer: keep the SetTarget.
  return TweensOf(object)
      .Punch([transform] { return transform->LocalScale(); },
             [transform](const glm::vec3& value) { transform->SetLocalScale(value); }, punch,
             duration, vibrato, elasticity)
      .SetTarget(object);
}

}  // namespace engine
