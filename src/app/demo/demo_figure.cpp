/*
 * Drives a figure round a loop of phases, from Resting through lift, flight and loose cubes back
 * to Resting. The steps are tween sequences that hand on to the next one through callbacks, except
 * that a plain Lift stays hovering until Fly is called. The phase decides which requests are
 * accepted, and move holds the running sequence so that Fly can cut a lift short. Setup and
 * AddCube have to run while the figure stands at home, because Regrow restores the poses they
 * record.
 */
#include "app/demo/demo_figure.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"

namespace twindle {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Shorter than this, a cube sits on the figure's middle and is thrown straight up.
constexpr float kSmallestOffset = 1e-4f;
// How far a lifted figure comes towards the camera, for each unit it rises.
constexpr float kLiftTowardsCamera = 0.5f;
// How far a lifted figure bobs, and how long one way takes.
constexpr float kHoverHeight = 0.12f;
constexpr double kHoverSeconds = 0.6;
// Seconds between two cubes starting to grow back, so the figure builds up cube by cube.
constexpr double kRegrowStagger = 0.02;

// Switches collider and body together; a cube that lacks either one is left as it is in that
// respect.
void SetInSimulation(engine::Object& cube, bool value) {
  if (auto* collider = cube.GetComponent<engine::BoxCollider>()) collider->SetEnabled(value);
  if (auto* body = cube.GetComponent<engine::RigidBody>()) body->SetEnabled(value);
}

}  // namespace

// Has to come before the first burst, because Tilt and PointInUnitSphere use the stream without a
// null check. The home pose is local to the parent, as are the tweens that start from it.
void DemoFigure::Setup(const DemoMotion& settings, std::shared_ptr<engine::RandomStream> stream) {
  motion = settings;
  random = std::move(stream);
  const engine::Transform& transform = GetObject().GetTransform();
  homePosition = transform.LocalPosition();
  homeRotation = transform.LocalRotation();
}

// The local pose and scale at this moment become the cube's home, so a cube added while displaced
// or shrunk would grow back that way.
void DemoFigure::AddCube(engine::Object& cube) {
  const engine::Transform& transform = cube.GetTransform();
  cubes.push_back({engine::Ref<engine::Object>(cube), transform.LocalPosition(),
                   transform.LocalRotation(), transform.LocalScale()});
}

bool DemoFigure::Owns(const engine::Object& cube) const {
  return std::any_of(cubes.begin(), cubes.end(),
                     [&cube](const Cube& owned) { return owned.object.Get() == &cube; });
}

// Leaves out cubes whose object is gone. The pointers are a snapshot for immediate use; later
// steps call this again rather than keep them.
std::vector<engine::Object*> DemoFigure::Cubes() const {
  std::vector<engine::Object*> alive;
  for (const Cube& cube : cubes) {
    if (engine::Object* object = cube.object.Get()) alive.push_back(object);
  }
  return alive;
}

void DemoFigure::Click(engine::Object& cube) {
  switch (phase) {
    case Phase::Resting: Lift(); return;
    case Phase::Lifting:
    // A click during the lift does not wait for the top: Fly kills the lift and starts from
    // wherever the figure is.
    case Phase::Lifted: Fly(); return;
    case Phase::Loose: Poke(cube); return;
    case Phase::Flying:
    case Phase::Gathering: return;
  }
}

void DemoFigure::Play() {
  StartLift(AfterLift::Fly);
}

void DemoFigure::Lift() {
  StartLift(AfterLift::Hover);
}

engine::Sequence DemoFigure::NewSequence() {
  engine::Sequence sequence = engine::Tweens(GetWorld()).CreateSequence();
  // Its callbacks call this component: they go with it, even where its object stays.
  sequence.SetTarget(*this);
  return sequence;
}

void DemoFigure::StopMoving() {
  move.Kill();
  hover.Kill();
}

// Any phase but Resting is refused, so a repeated Play or Lift cannot start a second sequence.
// With the default motion the target is home plus (0, 1.2, -0.6).
void DemoFigure::StartLift(AfterLift after) {
  if (phase != Phase::Resting) return;
  StopMoving();
  phase = Phase::Lifting;
  const glm::vec3 lifted =
      homePosition + glm::vec3(0.0f, motion.liftHeight, -motion.liftHeight * kLiftTowardsCamera);
  engine::Sequence lift = NewSequence();
  lift.Append(
      engine::TweenLocalPosition(GetObject(), lifted, motion.liftSeconds).SetEase(motion.liftEase));
  // The bob has its own handle because it runs while this sequence is still waiting out its
  // interval. By default Fly comes 0.45 s after the top is reached, before the first 0.6 s rise of
  // the bob is over.
  lift.AppendCallback([this] {
    phase = Phase::Lifted;
    Hover();
  });
  if (after == AfterLift::Fly) {
    lift.AppendInterval(motion.hoverSeconds);
    lift.AppendCallback([this] { Fly(); });
  }
  move = lift;
}

void DemoFigure::Hover() {
  const glm::vec3 top = GetObject().GetTransform().LocalPosition() + kUp * kHoverHeight;
  hover = engine::TweenLocalPosition(GetObject(), top, kHoverSeconds)
              .SetEase(engine::Ease::InOutSine)
              .SetLoops(-1, engine::LoopType::Yoyo);
}

void DemoFigure::Fly() {
  if (phase != Phase::Lifting && phase != Phase::Lifted) return;
  StopMoving();
  phase = Phase::Flying;
  engine::Object& figure = GetObject();
  // Up and out past the column first, then in towards the middle and the camera, to burst.
  const glm::vec3 swing(homePosition.x * 1.35f, homePosition.y + motion.liftHeight + 1.0f, -1.0f);
  const glm::vec3 burst(homePosition.x * 0.3f, homePosition.y * 0.5f + 0.8f, -3.0f);
  // The tween reads and writes its progress through this shared value, which the two lambdas keep
  // alive after Fly returns. It counts turns from 0 to 1, so the figure ends in the rotation it
  // started with.
  auto spin = std::make_shared<float>(0.0f);
  const glm::quat start = figure.GetTransform().LocalRotation();
  engine::Tween turn =
      engine::Tweens(GetWorld())
          .To<float>([spin] { return *spin; },
                     [spin, start, &figure](const float& turns) {
                       *spin = turns;
                       figure.GetTransform().SetLocalRotation(
                           start * glm::angleAxis(turns * glm::two_pi<float>(), kUp));
                     },
                     1.0f, 2.0 * motion.flightSeconds)
          .SetEase(engine::Ease::InOutQuad)
          .SetTarget(figure);
  engine::Sequence flight = NewSequence();
  flight.Append(
      engine::TweenLocalPosition(figure, swing, motion.flightSeconds).SetEase(motion.flightEase));
  flight.Append(
      engine::TweenLocalPosition(figure, burst, motion.flightSeconds).SetEase(motion.flightEase));
  // Runs beside the two legs and lasts exactly as long as both, 1.0 s by default, so the punch
  // appended next still starts when the second leg ends.
  flight.Insert(0.0, turn);
  flight.Append(
      engine::PunchLocalScale(figure, glm::vec3(motion.punchScale), motion.punchSeconds, 6, 0.5f));
  flight.AppendCallback([this] { Burst(); });
  move = flight;
}

// The cubes are pushed away from the figure's world position, read once so that they all share one
// centre. The figure's object itself stays put until Regrow.
void DemoFigure::Burst() {
  phase = Phase::Loose;
  const glm::vec3 center = GetObject().GetTransform().Position();
  for (engine::Object* cube : Cubes())
    Push(*cube, center);
  engine::Sequence rest = NewSequence();
  rest.AppendInterval(motion.restSeconds);
  rest.AppendCallback([this] { Gather(); });
  move = rest;
}

// A cube to the right of the centre gets (2.5, 4, 0) by default before the tilt; one right at the
// centre gets only the upward part, as a zero offset cannot be normalized.
void DemoFigure::Push(engine::Object& cube, const glm::vec3& center) {
  auto* body = cube.GetComponent<engine::RigidBody>();
  if (body == nullptr) return;
  const glm::vec3 position = cube.GetTransform().Position();
  const glm::vec3 offset = position - center;
  const glm::vec3 out =
      glm::length(offset) < kSmallestOffset ? glm::vec3(0.0f) : glm::normalize(offset);
  // Drawn in two statements, so that the order of draws from the shared stream is fixed.
  const float tiltX = Tilt();
  const float tiltZ = Tilt();
  const glm::quat tilt(glm::radians(glm::vec3(tiltX, 0.0f, tiltZ)));
  const glm::vec3 impulse = tilt * (out * motion.burstImpulse + kUp * motion.upImpulse);
  // Off the centre, so that the cube spins as it flies.
  const glm::vec3 at = position + PointInUnitSphere() * (0.5f * cube.GetTransform().LossyScale());
  // The body has to be free before the push, because a kinematic body does not respond to forces.
  body->SetKinematic(false);
  body->SetUseGravity(true);
  body->AddForceAtPosition(impulse, at, engine::ForceMode::Impulse);
}

void DemoFigure::Poke(engine::Object& cube) {
  auto* body = cube.GetComponent<engine::RigidBody>();
  if (body == nullptr || body->IsKinematic()) return;
  const glm::vec3 position = cube.GetTransform().Position();
  const glm::vec3 at = position + PointInUnitSphere() * (0.5f * cube.GetTransform().LossyScale());
  body->AddForceAtPosition(kUp * motion.pokeImpulse, at, engine::ForceMode::Impulse);
}

// The phase stays Gathering through Regrow as well, so clicks are ignored until Settle.
void DemoFigure::Gather() {
  phase = Phase::Gathering;
  engine::Sequence shrink = NewSequence();
  for (engine::Object* cube : Cubes()) {
    // Out of the simulation first: shrinking boxes need not collide, nor be rebuilt each frame.
    SetInSimulation(*cube, false);
    shrink.Insert(
        0.0, engine::TweenLocalScale(*cube, 0.0f, motion.shrinkSeconds).SetEase(motion.shrinkEase));
  }
  shrink.AppendCallback([this] { Regrow(); });
  move = shrink;
}

void DemoFigure::Regrow() {
  // Undoes the flight and anything the punch left in the scale, so that the cubes' local home
  // poses are right again.
  GetObject().GetTransform().SetLocalPose(homePosition, homeRotation, glm::vec3(1.0f));
  engine::Sequence grow = NewSequence();
  double at = 0.0;
  for (const Cube& cube : cubes) {
    engine::Object* object = cube.object.Get();
    if (object == nullptr) continue;
    object->GetTransform().SetLocalPose(cube.homePosition, cube.homeRotation, glm::vec3(0.0f));
    grow.Insert(at, engine::TweenLocalScale(*object, cube.homeScale, motion.regrowSeconds)
                        .SetEase(motion.regrowEase));
    // Only living cubes take up a slot, so lost ones leave no pause. With 27 cubes the last starts
    // at 0.52 s and is full size at 0.92 s by default.
    at += kRegrowStagger;
  }
  grow.AppendCallback([this] { Settle(); });
  move = grow;
}

void DemoFigure::Settle() {
  for (engine::Object* cube : Cubes()) {
    // The body is made kinematic while still out of the simulation, so it never takes part as a
    // free body at home.
    if (auto* body = cube->GetComponent<engine::RigidBody>()) {
      body->SetUseGravity(false);
      body->SetKinematic(true);
    }
    SetInSimulation(*cube, true);
  }
  phase = Phase::Resting;
}

// Draws points in the surrounding cube and rejects those outside the sphere, which keeps the
// spread even. (0.9, 0.9, 0.9) has a squared length of 2.43 and is drawn again. About half the
// tries succeed, so the number of draws taken from the shared stream varies.
glm::vec3 DemoFigure::PointInUnitSphere() {
  while (true) {
    const glm::vec3 point(static_cast<float>(random->Uniform(-1.0, 1.0)),
                          static_cast<float>(random->Uniform(-1.0, 1.0)),
                          static_cast<float>(random->Uniform(-1.0, 1.0)));
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

float DemoFigure::Tilt() {
  return static_cast<float>(random->Uniform(-motion.maxTiltDegrees, motion.maxTiltDegrees));
}

}  // namespace twindle
