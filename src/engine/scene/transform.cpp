/*
 * Computes world poses from local ones by going up the chain of parents. Setters change the local
 * pose and mark the cached matrix dirty down the subtree; LocalToWorld rebuilds it on demand. A
 * clean transform has only clean ones above it, because rebuilding cleans the parents first, and
 * Invalidate relies on this.
 */
#include "engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/object.h"

namespace engine {

namespace {

// Scales the rotation's columns, so a point is scaled, then rotated, then moved: with scale 2, no
// rotation and position (5,0,0), (1,0,0) becomes (7,0,0).
glm::mat4 PoseMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  glm::mat4 matrix = glm::mat4_cast(rotation);
  matrix[0] *= scale.x;
  matrix[1] *= scale.y;
  matrix[2] *= scale.z;
  matrix[3] = glm::vec4(position, 1.0f);
  return matrix;
}

}  // namespace

void Transform::SetLocalPosition(const glm::vec3& value) {
  localPosition = value;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& value) {
  localRotation = glm::normalize(value);
  Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& value) {
  localScale = value;
  Invalidate();
}

void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3& scale) {
  localPosition = position;
  localRotation = glm::normalize(rotation);
  localScale = scale;
  Invalidate();
}

glm::vec3 Transform::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

// Multiplied up the parents rather than taken from the matrix, whose columns also carry scale.
glm::quat Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent == nullptr ? localRotation : parent->Rotation() * localRotation;
}

glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  return parent == nullptr ? localScale : parent->LossyScale() * localScale;
}

// Stored as a local position: under an unrotated parent at (10,0,0) with scale 2, world (14,0,0)
// becomes local (2,0,0).
void Transform::SetPosition(const glm::vec3& worldPosition) {
  const Transform* parent = ParentTransform();
  SetLocalPosition(parent == nullptr ? worldPosition
                                     : parent->InverseTransformPoint(worldPosition));
}

void Transform::SetRotation(const glm::quat& worldRotation) {
  const Transform* parent = ParentTransform();
  // Undoes the parent's world rotation, so that Rotation() multiplies back to the value asked for.
  SetLocalRotation(parent == nullptr ? worldRotation
                                     : glm::inverse(parent->Rotation()) * worldRotation);
}

const glm::mat4& Transform::LocalToWorld() const {
  if (!worldDirty) return localToWorld;
  const glm::mat4 local = PoseMatrix(localPosition, localRotation, localScale);
  const Transform* parent = ParentTransform();
  localToWorld = parent == nullptr ? local : parent->LocalToWorld() * local;
  worldDirty = false;
  return localToWorld;
}

// Inverted anew on each call, and needs an invertible matrix: no zero scale here or above.
glm::mat4 Transform::WorldToLocal() const {
  return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
  return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
  return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
  return Rotation() * localDirection;
}

const Transform* Transform::ParentTransform() const {
  const Object* parent = owner.Parent();
  return parent == nullptr ? nullptr : &parent->GetTransform();
}

// Does not stop at a dirty transform as Invalidate does: a dirty one may arrive with clean
// children only if the rule was broken, but its children are told in any case.
void Transform::ParentChanged() {
  worldDirty = true;
  for (const auto& child : owner.Children())
    child->GetTransform().Invalidate();
}

void Transform::Invalidate() {
  // A dirty transform's subtree is dirty already: stopping here keeps moves cheap.
  if (worldDirty) return;
  worldDirty = true;
  for (const auto& child : owner.Children())
    child->GetTransform().Invalidate();
}

}  // namespace engine
