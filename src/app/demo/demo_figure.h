#pragma once

// One figure of the motion demo: cubes under one object that lifts with a tween, flies along a
// sequence, throbs and bursts apart under physics; after a rest the loose cubes shrink away and
// the figure grows back where it stood. The cubes are kinematic rigid bodies while they belong
// to the figure and free ones while they lie loose.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/demo/demo_motion.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class RandomStream;
class Sequence;
}  // namespace engine

namespace twindle {

class DemoFigure final : public engine::Component {
 public:
  enum class Phase { Resting, Lifting, Lifted, Flying, Loose, Gathering };

  // Once, where the figure stands at home: how it moves, and the stream its bursts draw from
  // (shared by every figure of the demo, drawn in the order the bursts happen).
  void Setup(const DemoMotion& settings, std::shared_ptr<engine::RandomStream> stream);
  // A cube of the figure, where it stands now.
  void AddCube(engine::Object& cube);

  [[nodiscard]] Phase CurrentPhase() const { return phase; }
  [[nodiscard]] bool Owns(const engine::Object& cube) const;
  [[nodiscard]] std::vector<engine::Object*> Cubes() const;

  // What a click on one of its cubes does: a resting figure lifts, a lifting or lifted one flies
  // off and bursts, a loose cube jumps; a figure on its way somewhere takes no clicks.
  void Click(engine::Object& cube);
  // What the demo does by itself with a resting figure: lift, hover a moment, fly and burst.
  void Play();
  // A resting figure rises and hovers.
  void Lift();
  // A lifting or lifted figure flies its two legs, spinning, throbs once and bursts.
  void Fly();

 private:
  struct Cube {
    engine::Ref<engine::Object> object;
    glm::vec3 homePosition{0.0f};
    glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 homeScale{1.0f};
  };

  enum class AfterLift { Hover, Fly };

  void StartLift(AfterLift after);
  [[nodiscard]] engine::Sequence NewSequence();
  // Stops the figure's move and its hover, where they are.
  void StopMoving();
  void Hover();
  void Burst();
  void Push(engine::Object& cube, const glm::vec3& center);
  void Poke(engine::Object& cube);
  // The loose cubes shrink away where they lie, out of the simulation.
  void Gather();
  // The cubes grow back in their places.
  void Regrow();
  // The grown cubes are the figure's kinematic bodies again.
  void Settle();
  [[nodiscard]] glm::vec3 PointInUnitSphere();
  [[nodiscard]] float Tilt();

  DemoMotion motion;
  std::shared_ptr<engine::RandomStream> random;
  std::vector<Cube> cubes;
  Phase phase = Phase::Resting;
  glm::vec3 homePosition{0.0f};
  glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The figure's current move or wait, and its bob while lifted.
  engine::Tween move;
  engine::Tween hover;
};

}  // namespace twindle
