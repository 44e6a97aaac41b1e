/*
 * Drives rigid bodies through a headless engine and checks their velocity, pose, sleep and freeze
 * state after a known number of frames. Bodies come from the fixture, are pushed or reconfigured,
 * and then move while RunFrames runs; 60 frames stand for one second of motion. Free motion is
 * compared with closed formulas, while contacts and long falls get looser bounds. Force modes and
 * non-finite inputs are table-driven. The determinism test builds a separate engine and world for
 * each run instead of using the fixture's, so that its two runs share nothing.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/fixed_step_accumulator.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "support/case_name.h"
#include "support/glm_expect.h"
#include "support/log_capture.h"

namespace {

using engine::ForceMode;
using engine::Object;
using engine::RigidBody;
using support::BoxDef;
using support::ExpectNear;

// Tick takes multiples of the step as a double, but velocities are float, so the narrowing for
// expected values happens once here.
constexpr float kStepSeconds = static_cast<float>(engine::FixedStepAccumulator::kStep);

// One NaN or infinity in a single component is enough to fail the whole vector.
bool IsFinite(const glm::vec3& value) {
  return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

class RigidBodyTest : public support::PhysicsFixture {
 protected:
  // With gravity on, a step would add about 9.81 / 60 = 0.16 m/s downward and swamp the 1e-5
  // tolerance used on velocities, so it is switched off before the first frame runs.
  RigidBody& AddWeightless(const char* name, const glm::vec3& position, float mass = 1.0f) {
    RigidBody& body = AddBody(name, {.position = position}, mass);
    body.SetUseGravity(false);
    return body;
  }

  // A centre at -0.5 with a height of 1 puts the top face at y = 0, so a unit cube resting on it
  // has its centre at y = 0.5.
  void AddGround() {
    AddBox("Ground", {.position = {0, -0.5f, 0}, .size = {40, 1, 40}, .layer = "Plane"});
  }
};

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 amount;
  // After one frame, for a body of 2 kg.
  glm::vec3 velocity;
};

// The mass of 2 kg is what tells the modes apart. With a step of 1/60 s the Force row gives 120 /
// 2 / 60 = 1 m/s and the Acceleration row 60 / 60 = 1 m/s: the same speed, though the first needs
// twice the amount because it divides by the mass.
const ForceCase kForceCases[] = {
    {"ImpulseDividesByTheMass", ForceMode::Impulse, {4, 0, -2}, {2, 0, -1}},
    {"VelocityChangeIgnoresTheMass", ForceMode::VelocityChange, {4, 0, -2}, {4, 0, -2}},
    {"ForceActsOverOneStep", ForceMode::Force, {120, 0, 0}, {120 / 2.0f * kStepSeconds, 0, 0}},
    {"AccelerationActsOverOneStepWhateverTheMass",
     ForceMode::Acceleration,
     {60, 0, 0},
     {60 * kStepSeconds, 0, 0}},
};

class RigidBodyForceTest : public RigidBodyTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(RigidBodyForceTest, ChangesTheVelocityAsItsModeSays) {
  RigidBody& body = AddWeightless("Body", {0, 5, 0}, 2.0f);
  body.AddForce(GetParam().amount, GetParam().mode);
  // One frame is one step here, so Force and Acceleration have acted for exactly one kStep when
  // the velocity is read.
  headless.RunFrames(1);
  ExpectNear(body.Velocity(), GetParam().velocity, 1e-5f);
  // One more second at that speed: nothing slows a body without drag.
  const glm::vec3 start = body.GetObject().GetTransform().Position();
  // This second run also shows that a force is spent in its step: if it acted again in later
  // frames, the body would overshoot the straight-line prediction.
  headless.RunFrames(60);
  ExpectNear(body.GetObject().GetTransform().Position(), start + GetParam().velocity, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, RigidBodyForceTest, testing::ValuesIn(kForceCases),
                         support::CaseName());

TEST_F(RigidBodyTest, AnImpulseIsThereAtOnceAndMovesTheBodyItsWay) {
  RigidBody& body = AddWeightless("Body", {0, 5, 0}, 2.0f);
  body.AddForce({4, 0, -2}, ForceMode::Impulse);
  // Read before any frame has run: an impulse changes the velocity inside the AddForce call and
  // does not wait for a step.
  ExpectNear(body.Velocity(), {2, 0, -1});
  headless.RunFrames(30);
  // Thirty frames are half a second, so the velocity (2, 0, -1) carries the body by (1, 0, -0.5)
  // from its start at (0, 5, 0).
  ExpectNear(body.GetObject().GetTransform().Position(), {1, 5, -0.5f}, 1e-3f);
  // AddForce pushes through the centre of mass, so no torque arises and the rotation stays at
  // identity.
  support::ExpectSameRotation(body.GetObject().GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(RigidBodyTest, AnImpulseOffTheCentreAlsoSpinsTheBody) {
  RigidBody& body = AddWeightless("Body", {0, 5, 0});
  // The point lies (0.5, 0, 0) from the centre. Its cross product with the impulse (0, 1, 0) is
  // (0, 0, 0.5), a spin about z alone. The offset takes nothing from the linear part, which is
  // still 1 / 1 kg = 1 m/s.
  body.AddForceAtPosition({0, 1, 0}, {0.5f, 5, 0}, ForceMode::Impulse);
  ExpectNear(body.Velocity(), {0, 1, 0});
  // Up on the +x side turns it about +z.
  EXPECT_GT(body.AngularVelocity().z, 0.0f);
  EXPECT_NEAR(body.AngularVelocity().x, 0.0f, 1e-6f);
  headless.RunFrames(10);
  const glm::quat turned = body.GetObject().GetTransform().Rotation();
  // The angle is in radians and says nothing about the axis; the sign of the spin is covered by
  // the angular velocity above.
  EXPECT_GT(glm::angle(turned), 0.1f);
}

TEST_F(RigidBodyTest, GravityPullsOnlyDynamicBodiesThatUseIt) {
  RigidBody& falling = AddBody("Falling", {.position = {0, 50, 0}});
  RigidBody& floating = AddWeightless("Floating", {3, 50, 0});
  RigidBody& held = AddBody("Held", {.position = {6, 50, 0}});
  // Gravity use stays on for this body, so being kinematic must be enough by itself to keep it in
  // place.
  held.SetKinematic(true);
  headless.RunFrames(60);
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  // One second of free fall covers about 4.9 m. Asking for more than 4.5 m leaves room for the
  // error of stepping.
  EXPECT_LT(falling.GetObject().GetTransform().Position().y, 50.0f - 4.5f);
  ExpectNear(floating.GetObject().GetTransform().Position(), {3, 50, 0});
  ExpectNear(held.GetObject().GetTransform().Position(), {6, 50, 0});
  ExpectNear(held.Velocity(), {0, 0, 0});
}

TEST_F(RigidBodyTest, ABodyFallsOntoTheGroundAndRestsOnIt) {
  AddGround();
  RigidBody& body = AddBody("Body", {.position = {0, 3, 0}});
  // The 2.5 m drop takes about 0.7 s; the rest of the five seconds lets the body settle and fall
  // asleep.
  headless.RunFrames(300);
  ExpectNear(body.GetObject().GetTransform().Position(), {0, 0.5f, 0}, 0.02f);
  support::ExpectSameRotation(body.GetObject().GetTransform().Rotation(), glm::quat(1, 0, 0, 0),
                              1e-3f);
  EXPECT_TRUE(body.IsSleeping());
}

TEST_F(RigidBodyTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
  RigidBody& body = AddBody("Held", {.position = {0, 3, 0}});
  body.SetKinematic(true);
  // Both calls come while the body is kinematic, so neither the impulse nor the velocity may show
  // up in the position five frames later.
  body.AddForce({0, 100, 0}, ForceMode::Impulse);
  body.SetVelocity({1, 0, 0});
  headless.RunFrames(5);
  ExpectNear(body.GetObject().GetTransform().Position(), {0, 3, 0});
  body.GetObject().GetTransform().SetPosition({4, 3, 0});
  headless.RunFrames(1);
  ExpectNear(body.GetObject().GetTransform().Position(), {4, 3, 0});
  // The position above could be right in the scene alone. The ray hits the collider at x = 4,
  // which proves that the physics world followed the transform too.
  EXPECT_EQ(Physics().Raycast({{4, 10, 0}, {0, -1, 0}}, 100)->object.Get(), &body.GetObject());
}

TEST_F(RigidBodyTest, TheSimulatedPoseIsTheStepsForADynamicBodyAndTheTransformsForAKinematicOne) {
  RigidBody& body = AddBody("Body", {.position = {0, 3, 0}});
  headless.RunFrames(20);
  ASSERT_TRUE(body.SimulatedPose().has_value());
  // The tolerance is zero: for a dynamic body the transform must hold the very pose the step
  // produced, with no rounding in between.
  ExpectNear(body.SimulatedPose()->position, body.GetObject().GetTransform().Position(), 0.0f);
  EXPECT_LT(body.SimulatedPose()->position.y, 3.0f);

  body.SetKinematic(true);
  body.GetObject().GetTransform().SetPosition({2, 1, 0});
  // The simulation reads a kinematic body's transform in the next Physics phase.
  ExpectNear(body.SimulatedPose()->position, {0, body.SimulatedPose()->position.y, 0});
  headless.RunFrames(1);
  ExpectNear(body.SimulatedPose()->position, {2, 1, 0});

  body.SetEnabled(false);
  // A disabled body takes no part in the simulation and so has no simulated pose, not even its
  // last one.
  EXPECT_FALSE(body.SimulatedPose().has_value());
}

// A figure's cube: held by its half until the pair bursts, then thrown.
TEST_F(RigidBodyTest, ABodyLetGoFromKinematicTakesGravityAndTheImpulse) {
  RigidBody& cube = AddBody("Cube", {.position = {0, 3, 0}});
  cube.SetKinematic(true);
  cube.SetUseGravity(false);
  headless.RunFrames(3);
  // The kinematic state has to end before the impulse is given, because a kinematic body ignores
  // forces.
  cube.SetKinematic(false);
  cube.SetUseGravity(true);
  // The point is level with the centre but (0.3, 0, 0.2) to its side, so the upward push gives the
  // full 5 m/s and a spin as well.
  cube.AddForceAtPosition({0, 5, 0}, {0.3f, 3, 0.2f}, ForceMode::Impulse);
  ExpectNear(cube.Velocity(), {0, 5, 0});
  headless.RunFrames(30);
  EXPECT_GT(cube.GetObject().GetTransform().Position().y, 3.0f);
  // Half a second of gravity takes about 4.9 m/s off. The bound asks for 0.45 s worth, three
  // frames less, and so still fails if gravity did not come back with the release.
  EXPECT_LT(cube.Velocity().y, 5.0f - 9.81f * 0.45f);
  EXPECT_GT(glm::length(cube.AngularVelocity()), 0.1f);
}

// The state of a small pile after two seconds, as raw bytes.
std::vector<unsigned char> RunPile() {
  // Engine and world are local, so a second call starts from nothing. The world uses the engine,
  // and being declared later it is destroyed first.
  support::HeadlessEngine headless;
  engine::World world{headless.engine};
  Object& ground = world.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
  std::vector<Object*> cubes;
  for (int index = 0; index < 27; ++index) {
    Object& cube = world.CreateObject("Cube");
    // The index is split into a 3 x 3 x 3 grid by integer division. Index 14 gives column 2, layer
    // 1, row 1, hence (2.1 + 0.14, 2.1, 1.05). The extra 0.01 per index shifts the cubes out of
    // line, so that they do not land squarely on one another.
    cube.GetTransform().SetPosition(
        {index % 3 * 1.05f + index * 0.01f, 1 + index / 9 * 1.1f, index / 3 % 3 * 1.05f});
    cube.AddComponent<engine::BoxCollider>();
    // Impulses derive from the index rather than from a random source, so both runs get the same
    // input. Applied off centre, they make the cubes tumble and collide, which exercises the
    // contact solver.
    cube.AddComponent<RigidBody>().AddForceAtPosition(
        {static_cast<float>(index % 5) - 2.0f, 2.0f, static_cast<float>(index % 7) - 3.0f},
        cube.GetTransform().Position() + glm::vec3(0.3f, 0.2f, -0.1f), ForceMode::Impulse);
    cubes.push_back(&cube);
  }
  headless.RunFrames(120);
  std::vector<unsigned char> bytes;
  for (const Object* cube : cubes) {
    const glm::vec3 position = cube->GetTransform().Position();
    const glm::quat rotation = cube->GetTransform().Rotation();
    // Raw bytes leave no tolerance: a difference in the last bit of one float is kept, and even 0
    // and -0 count as different.
    const auto* raw = reinterpret_cast<const unsigned char*>(&position);
    bytes.insert(bytes.end(), raw, raw + sizeof(position));
    raw = reinterpret_cast<const unsigned char*>(&rotation);
    bytes.insert(bytes.end(), raw, raw + sizeof(rotation));
  }
  return bytes;
}

TEST(RigidBodyDeterminism, TheSameRunTwiceEndsInBitIdenticalPoses) {
  const std::vector<unsigned char> first = RunPile();
  const std::vector<unsigned char> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

struct BreakCase {
  const char* name;
  void (*breakBody)(RigidBody& body);
};

// The rows reach a non-finite state in three ways: by overflow inside the body, through a force
// that is already infinite, and through a velocity set directly. Lambdas without captures convert
// to the plain function pointer in BreakCase.
const BreakCase kBreakCases[] = {
    {"AHugeImpulseOnALightBody",
     [](RigidBody& body) {
       // Neither argument is infinite here. The largest float divided by 0.001 kg exceeds the
       // float range, so the overflow arises in the change of velocity.
       body.SetMass(0.001f);
       body.AddForce({0, std::numeric_limits<float>::max(), 0}, ForceMode::Impulse);
     }},
    {"AnInfiniteForce",
     [](RigidBody& body) {
       body.AddForce({std::numeric_limits<float>::infinity(), 0, 0}, ForceMode::Force);
     }},
    {"AVelocityThatIsNotANumber",
     [](RigidBody& body) {
       body.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
     }},
};

class RigidBodyBreakTest : public RigidBodyTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(RigidBodyBreakTest, ABodyGoneNonFiniteIsFrozenAtItsLastFinitePoseAndNothingElseIsHurt) {
  AddGround();
  RigidBody& victim = AddBody("Victim", {.position = {0, 0.5f, 0}});
  // Unit cubes one apart touch face to face, so a bad value in the victim could spread to this one
  // through the contact. The faller at x = 6 touches nothing and shows that the rest of the world
  // keeps stepping.
  RigidBody& neighbour = AddBody("Neighbour", {.position = {1, 0.5f, 0}});
  RigidBody& faller = AddBody("Faller", {.position = {6, 20, 0}});
  headless.RunFrames(10);
  const glm::vec3 lastPosition = victim.GetObject().GetTransform().Position();
  const glm::quat lastRotation = victim.GetObject().GetTransform().Rotation();
  const float fallerHeight = faller.GetObject().GetTransform().Position().y;
  // The capture starts after the setup frames, so it holds just what the broken body causes.
  support::LogCapture log;

  GetParam().breakBody(victim);
  headless.RunFrames(5);

  // Compared without tolerance: freezing must restore the stored pose itself, not something close
  // to it.
  EXPECT_EQ(victim.GetObject().GetTransform().Position(), lastPosition);
  EXPECT_EQ(victim.GetObject().GetTransform().Rotation(), lastRotation);
  EXPECT_TRUE(victim.IsFrozen());
  EXPECT_TRUE(victim.IsSleeping());
  ExpectNear(victim.Velocity(), {0, 0, 0});
  // Five frames have run since the fault, yet a single warning is expected, so a frozen body must
  // not report again in each step.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"Physics: the rigid body of 'Victim' got a non-finite pose "
                                     "or velocity and was frozen at its last finite pose"});
  // Still there to be hit and leaned on, where it stopped.
  EXPECT_EQ(Physics().Raycast({{0, 10, 0}, {0, -1, 0}}, 100)->object.Get(), &victim.GetObject());
  EXPECT_TRUE(IsFinite(neighbour.GetObject().GetTransform().Position()));
  EXPECT_FALSE(neighbour.IsFrozen());
  EXPECT_LT(faller.GetObject().GetTransform().Position().y, fallerHeight);
  EXPECT_TRUE(IsFinite(faller.Velocity()));

  // Enabled anew, the body is simulated again from where it stopped.
  victim.SetEnabled(false);
  victim.SetEnabled(true);
  EXPECT_FALSE(victim.IsFrozen());
  // VelocityChange ignores the mass, which matters because one case has left the victim at 0.001
  // kg. All cases therefore start upward at 3 m/s.
  victim.AddForce({0, 3, 0}, ForceMode::VelocityChange);
  headless.RunFrames(2);
  EXPECT_GT(victim.GetObject().GetTransform().Position().y, lastPosition.y);
}

INSTANTIATE_TEST_SUITE_P(Faults, RigidBodyBreakTest, testing::ValuesIn(kBreakCases),
                         support::CaseName());

// Records its object's height in Update and in LateUpdate.
class HeightProbe : public engine::Component {
 public:
  std::vector<float> inUpdate;
  std::vector<float> inLateUpdate;

 protected:
  // Both hooks append one sample per frame, so equal indices in the two vectors belong to the same
  // frame.
  void Update() override { inUpdate.push_back(GetObject().GetTransform().Position().y); }
  void LateUpdate() override { inLateUpdate.push_back(GetObject().GetTransform().Position().y); }
};

TEST_F(RigidBodyTest, BodiesMoveAfterUpdateAndBeforeLateUpdate) {
  RigidBody& body = AddBody("Body", {.position = {0, 10, 0}});
  auto& probe = body.GetObject().AddComponent<HeightProbe>();
  headless.RunFrames(4);
  ASSERT_EQ(probe.inUpdate.size(), 4u);
  ASSERT_EQ(probe.inLateUpdate.size(), 4u);
  for (std::size_t frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // A lower height in LateUpdate than in Update places the physics step between the two, from
    // the very first frame on.
    EXPECT_LT(probe.inLateUpdate[frame], probe.inUpdate[frame]);
    if (frame > 0) {
      // Exact equality shows that nothing moves the body between one frame's LateUpdate and the
      // next frame's Update.
      EXPECT_EQ(probe.inUpdate[frame], probe.inLateUpdate[frame - 1]);
    }
  }
}

TEST_F(RigidBodyTest, ThePhysicsPhaseStepsByTheScaledFrameTimeAndClampsLongFrames) {
  RigidBody& body = AddBody("Body", {.position = {0, 10, 0}});
  engine::PhysicsWorld& physics = Physics();
  // Two whole steps run and half a step stays in the accumulator. The next Tick adds the other
  // half, which completes the third step.
  headless.engine.Tick(2.5 * engine::FixedStepAccumulator::kStep);
  EXPECT_EQ(physics.StepsTaken(), 2);
  headless.engine.Tick(0.5 * engine::FixedStepAccumulator::kStep);
  EXPECT_EQ(physics.StepsTaken(), 3);
  // Twelve steps are due but the cap per frame applies, and the excess is dropped rather than
  // carried over. A kept backlog would show in the count of 10 below.
  headless.engine.Tick(12 * engine::FixedStepAccumulator::kStep);
  EXPECT_EQ(physics.StepsTaken(), 3 + engine::FixedStepAccumulator::kMaxStepsPerFrame);
  headless.engine.SetTimeScale(0.5);
  // Four frames at half speed are worth two steps. With 3 taken before the long frame, the total
  // of 10 also fixes the cap at 5.
  headless.RunFrames(4);
  EXPECT_EQ(physics.StepsTaken(), 10);
  headless.engine.SetTimeScale(0.0);
  const glm::vec3 paused = body.GetObject().GetTransform().Position();
  // At a time scale of zero frames still run but add no time, so neither the step count nor the
  // pose may change.
  headless.RunFrames(10);
  EXPECT_EQ(physics.StepsTaken(), 10);
  EXPECT_EQ(body.GetObject().GetTransform().Position(), paused);
}

TEST_F(RigidBodyTest, ADestroyedBodyLeavesTheSimulation) {
  AddGround();
  RigidBody& doomed = AddBody("Doomed", {.position = {0, 0.5f, 0}});
  RigidBody& resting = AddBody("Resting", {.position = {0, 1.5f, 0}});
  headless.RunFrames(300);
  ASSERT_TRUE(resting.IsSleeping());
  // The upper body is asleep by now, so removing its support must also wake it; otherwise it would
  // hang at y = 1.5.
  world.Destroy(doomed.GetObject());
  headless.RunFrames(60);
  // What stood on it falls to the ground.
  EXPECT_NEAR(resting.GetObject().GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(Physics().Raycast({{0, 10, 0}, {0, -1, 0}}, 100)->object.Get(), &resting.GetObject());
}

TEST_F(RigidBodyTest, BodiesAsleepOnAColliderThatMovesOrGoesFall) {
  // The platform's top is at 2 + 0.1 = 2.1, so a unit cube starting at 2.6 stands on it at once.
  // Neither platform has a rigid body of its own.
  Object& moved = AddBox("Moved", {.position = {0, 2, 0}, .size = {2, 0.2f, 2}});
  Object& switchedOff = AddBox("SwitchedOff", {.position = {5, 2, 0}, .size = {2, 0.2f, 2}});
  RigidBody& onMoved = AddBody("OnMoved", {.position = {0, 2.6f, 0}});
  RigidBody& onSwitchedOff = AddBody("OnSwitchedOff", {.position = {5, 2.6f, 0}});
  headless.RunFrames(300);
  ASSERT_TRUE(onMoved.IsSleeping());
  ASSERT_TRUE(onSwitchedOff.IsSleeping());
  // Two ways to lose the support: the collider is carried off with its transform, or it is
  // disabled in place. Both must wake the sleeper above.
  moved.GetTransform().SetPosition({0, 2, 10});
  switchedOff.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  headless.RunFrames(30);
  EXPECT_LT(onMoved.GetObject().GetTransform().Position().y, 2.0f);
  EXPECT_LT(onSwitchedOff.GetObject().GetTransform().Position().y, 2.0f);
}

TEST_F(RigidBodyTest, ABodySwitchedOffStopsAndItsColliderStays) {
  RigidBody& body = AddBody("Body", {.position = {0, 10, 0}});
  headless.RunFrames(10);
  body.SetEnabled(false);
  const glm::vec3 stopped = body.GetObject().GetTransform().Position();
  headless.RunFrames(10);
  EXPECT_EQ(body.GetObject().GetTransform().Position(), stopped);
  ExpectNear(body.Velocity(), {0, 0, 0});
  // The collider still answers the ray: from y = 20 down to the cube's top face, half a unit above
  // its centre.
  EXPECT_FLOAT_EQ(Physics().Raycast({{0, 20, 0}, {0, -1, 0}}, 100)->distance,
                  20 - stopped.y - 0.5f);
}

}  // namespace
