#pragma once

// Tweens of an object's transform, made by the tween engine of the object's world and bound to
// the object: once it is destroyed they stop without calling back. Each throws TweenError for a
// value or duration that is not finite, or an object in no world.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace engine {

Tween TweenPosition(Object& object, const glm::vec3& end, double duration);
Tween TweenLocalPosition(Object& object, const glm::vec3& end, double duration);
Tween TweenLocalScale(Object& object, const glm::vec3& end, double duration);
Tween TweenLocalScale(Object& object, float end, double duration);
Tween TweenRotation(Object& object, const glm::quat& end, double duration);
Tween TweenLocalRotation(Object& object, const glm::quat& end, double duration);
// A shake of the local scale that ends where it began (TweenEngine::Punch).
Tween PunchLocalScale(Object& object, const glm::vec3& punch, double duration, int vibrato = 10,
                      float elasticity = 1.0f);

}  // namespace engine
