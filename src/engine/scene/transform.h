#pragma once

// An object's pose: local position, rotation and scale relative to its parent, and the world
// matrix made from them, cached until this transform or one above it changes.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] const glm::vec3& LocalPosition() const { return localPosition; }
  [[nodiscard]] const glm::quat& LocalRotation() const { return localRotation; }
  [[nodiscard]] const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalPosition(const glm::vec3& value);
  void SetLocalRotation(const glm::quat& value);
  void SetLocalScale(const glm::vec3& value);
  void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

  // World space.
  [[nodiscard]] glm::vec3 Position() const;
  [[nodiscard]] glm::quat Rotation() const;
  // The world scale as if no rotation skewed it (exact without rotated non-uniform parents).
  [[nodiscard]] glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& worldPosition);
  void SetRotation(const glm::quat& worldRotation);

  [[nodiscard]] const glm::mat4& LocalToWorld() const;
  [[nodiscard]] glm::mat4 WorldToLocal() const;
  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
  // Directions turn with the world rotation only: scale neither stretches nor mirrors them.
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& localDirection) const;

  [[nodiscard]] glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  [[nodiscard]] glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  [[nodiscard]] glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }

  [[nodiscard]] Object& GetObject() const { return owner; }

 private:
  friend class Object;
  friend class World;

  [[nodiscard]] const Transform* ParentTransform() const;
  // Drops the cached matrices of this transform and everything below it.
  void Invalidate();
  // Invalidate for a transform that moved to another parent: its cache, clean or not, was
  // made under the old one.
  void ParentChanged();

  Object& owner;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  mutable glm::mat4 localToWorld{1.0f};
  mutable bool worldDirty = true;
};

}  // namespace engine
