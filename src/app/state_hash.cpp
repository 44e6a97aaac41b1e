/*
 * Walks the world's scenes and feeds what it finds into one running 64-bit hash. StateHash starts
 * the walk, HashScene and HashTree go down through roots and children, and HashBody adds the
 * physics state. One hash object is passed by reference through all these calls, so the order of
 * the calls is part of the result: adding, dropping or moving a value makes new hashes
 * incomparable with stored ones.
 */
#include "app/state_hash.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace twindle {

namespace {

class Fnv1a {
 public:
  void Byte(std::uint8_t value) {
    hash ^= value;
    hash *= kPrime;
  }
  // Little-endian whatever the machine.
  void Word(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      Byte(static_cast<std::uint8_t>(value >> shift));
  }
  // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" feeds
  // other bytes than "a" then "bc".
  void Text(std::string_view text) {
    Word(static_cast<std::uint32_t>(text.size()));
    for (const char character : text)
      Byte(static_cast<std::uint8_t>(character));
  }
  void Number(float value) {
    // Not a no-op: -0.0f compares equal to 0.0f, so the assignment clears its sign bit.
    if (value == 0.0f) value = 0.0f;
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    Word(std::bit_cast<std::uint32_t>(value));
  }
  void Vector(const glm::vec3& value) {
    Number(value.x);
    Number(value.y);
    Number(value.z);
  }
  void Rotation(const glm::quat& value) {
    Number(value.w);
    Number(value.x);
    Number(value.y);
    Number(value.z);
  }

  [[nodiscard]] std::uint64_t Value() const { return hash; }

 private:
  static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t hash = kOffsetBasis;
};

void HashBody(Fnv1a& hash, const engine::RigidBody& body) {
  const std::optional<engine::RigidBodyPose> pose = body.SimulatedPose();
  // A body without a simulated pose still leaves a 0 byte, which sets it apart from an object with
  // no body.
  hash.Byte(pose.has_value() ? 1 : 0);
  if (!pose) return;
  hash.Byte(body.IsKinematic() ? 1 : 0);
  hash.Vector(pose->position);
  hash.Rotation(pose->rotation);
  hash.Vector(body.Velocity());
  hash.Vector(body.AngularVelocity());
}

void HashTree(Fnv1a& hash, const engine::Object& object) {
  hash.Text(object.Name());
  hash.Byte(object.IsActiveInHierarchy() ? 1 : 0);
  hash.Word(static_cast<std::uint32_t>(object.Layer()));
  const engine::Transform& transform = object.GetTransform();
  hash.Vector(transform.Position());
  hash.Rotation(transform.Rotation());
  hash.Vector(transform.LossyScale());
  for (const auto& component : object.Components()) {
    if (const auto* body = dynamic_cast<const engine::RigidBody*>(component.get())) {
      HashBody(hash, *body);
    }
  }
  // The count keeps the tree's shape in the hash. Without it, a second child and a grandchild with
  // the same values would feed the same bytes.
  hash.Word(static_cast<std::uint32_t>(object.Children().size()));
  for (const auto& child : object.Children())
    HashTree(hash, *child);
}

void HashScene(Fnv1a& hash, const engine::Scene& scene) {
  hash.Text(scene.Name());
  hash.Word(static_cast<std::uint32_t>(scene.Roots().size()));
  for (const auto& root : scene.Roots())
    HashTree(hash, *root);
}

}  // namespace

std::uint64_t StateHash(engine::World& world) {
  Fnv1a hash;
  for (const engine::Scene* scene : world.LoadedScenes())
    HashScene(hash, *scene);
  HashScene(hash, world.KeptScene());
  return hash.Value();
}

std::string StateHashLine(std::uint64_t hash) {
  // Padded with zeros, so 255 ends in 00000000000000ff.
  return fmt::format("state hash {:016x}", hash);
}

}  // namespace twindle
