/*
 * Checks that the hash of a world depends on its state alone: worlds built alike hash the same,
 * while a change to a single property gives another hash. Each test builds its own small scene
 * with a hierarchy and a simulated body, and the parameterized cases hash it before and after one
 * change.
 */
#include "app/state_hash.h"

#include <cstdint>
#include <functional>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "support/case_name.h"
#include "support/headless_engine.h"

namespace {

// Two objects, the second a falling cube.
struct Scene {
  // The steps are the same for every instance, frames included, so two scenes reach the same
  // state. Still must be created first, since it is looked up as the first root.
  Scene() {
    world.CreateScene("Test");
    engine::Object& still = world.CreateObject("Still");
    still.GetTransform().SetLocalPosition({1, 2, 3});
    world.CreateObject("Child", &still);
    engine::Object& falling = world.CreateObject("Falling");
    falling.AddComponent<engine::BoxCollider>();
    body = &falling.AddComponent<engine::RigidBody>();
    headless.RunFrames(2);
  }

  [[nodiscard]] engine::Object& Still() { return *world.ActiveScene()->Roots()[0]; }

  // The world is built on this engine, so the engine has to be declared before it.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  // Not owned: the component belongs to the falling object in the world.
  engine::RigidBody* body = nullptr;
};

// Both worlds exist at once, at different addresses, so a hash that took in pointers would differ.
TEST(StateHashTest, EqualWorldsHashEqual) {
  Scene first;
  Scene second;
  EXPECT_EQ(twindle::StateHash(first.world), twindle::StateHash(second.world));
}

TEST(StateHashTest, TheLineHasSixteenHexDigits) {
  // The value has seven significant digits, so nine zeros fill it up to sixteen.
  EXPECT_EQ(twindle::StateHashLine(0x0123abcdull), "state hash 000000000123abcd");
}

// One property to change, and the name under which the case is printed.
struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> change;

  friend void PrintTo(const ChangeCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class StateHashChangeTest : public testing::TestWithParam<ChangeCase> {};

// No frame runs between the two hashes, so the simulation cannot be what makes them differ.
TEST_P(StateHashChangeTest, SeesTheChange) {
  Scene scene;
  const std::uint64_t before = twindle::StateHash(scene.world);
  GetParam().change(scene);
  EXPECT_NE(twindle::StateHash(scene.world), before);
}

// Each case touches one property, so a failure names the one that the hash misses.
const ChangeCase kChanges[] = {
    {"Position",
     [](Scene& scene) {
       scene.Still().GetTransform().SetLocalPosition({1, 2, 4});
     }},
    {"Rotation",
     [](Scene& scene) {
       // A tenth of a radian about the vertical axis.
       scene.Still().GetTransform().SetLocalRotation(glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
     }},
    {"Scale",
     [](Scene& scene) {
       scene.Still().GetTransform().SetLocalScale({1, 1, 2});
     }},
    {"Name", [](Scene& scene) { scene.Still().SetName("Moved"); }},
    {"Activity", [](Scene& scene) { scene.Still().SetActive(false); }},
    {"Layer", [](Scene& scene) { scene.Still().SetLayer(2); }},
    {"ChildOrder", [](Scene& scene) { scene.world.CreateObject("Second Child", &scene.Still()); }},
    // The pose the transform shows is the same; the simulation's speed is not.
    {"BodyVelocity",
     [](Scene& scene) {
       scene.body->SetVelocity({0, 3, 0});
     }},
    {"BodyKinematic", [](Scene& scene) { scene.body->SetKinematic(true); }},
    {"BodyDisabled", [](Scene& scene) { scene.body->SetEnabled(false); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, StateHashChangeTest, testing::ValuesIn(kChanges),
                         support::CaseName());

// 0.0f and -0.0f compare equal but differ in their sign bit, so hashing the raw bits would tell
// these two worlds apart.
TEST(StateHashTest, NegativeZeroHashesAsZero) {
  Scene positive;
  Scene negative;
  positive.Still().GetTransform().SetLocalPosition({0.0f, 2, 3});
  negative.Still().GetTransform().SetLocalPosition({-0.0f, 2, 3});
  EXPECT_EQ(twindle::StateHash(positive.world), twindle::StateHash(negative.world));
}

}  // namespace
