#pragma once

// One figure of the motion demo: cubes under one object that burst apart under physics and,
// after a rest, form the figure again. The cubes are kinematic rigid bodies while they belong to
// the figure and free ones while they lie loose.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/demo/demo_motion.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {
class RandomStream;
}

namespace twindle {

class DemoFigure final : public engine::Component {
 public:
  enum class Phase { Resting, Loose };

  // Once, where the figure stands at home: how it moves, and the stream its bursts draw from
  // (shared by every figure of the demo, drawn in the order the bursts happen).
  void Setup(const DemoMotion& settings, std::shared_ptr<engine::RandomStream> stream);
  // A cube of the figure, where it stands now.
  void AddCube(engine::Object& cube);

  [[nodiscard]] Phase CurrentPhase() const { return phase; }
  [[nodiscard]] bool Owns(const engine::Object& cube) const;
  [[nodiscard]] std::vector<engine::Object*> Cubes() const;

  // What a click on one of its cubes does: a resting figure bursts, a loose cube jumps.
  void Click(engine::Object& cube);
  // Throws the cubes apart; only a resting figure bursts.
  void Burst();

 protected:
  // Counts the rest down while the cubes lie loose.
  void Update() override;

 private:
  struct Cube {
    engine::Ref<engine::Object> object;
    glm::vec3 homePosition{0.0f};
    glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 homeScale{1.0f};
  };

  void Push(engine::Object& cube, const glm::vec3& center);
  void Poke(engine::Object& cube);
  // Every cube back in its place, held by the figure again.
  void Reform();
  [[nodiscard]] glm::vec3 PointInUnitSphere();
  [[nodiscard]] float Tilt();

  DemoMotion motion;
  std::shared_ptr<engine::RandomStream> random;
  std::vector<Cube> cubes;
  Phase phase = Phase::Resting;
  double restLeft = 0.0;
  glm::vec3 homePosition{0.0f};
  glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace twindle
