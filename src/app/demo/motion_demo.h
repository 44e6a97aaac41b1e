#pragma once

// The motion demo (`--demo motion`): figures of small cubes that lift with a tween, fly along a
// sequence and burst apart under physics, then form again. It plays the figures by itself, one
// after another, and a click (or a touch) on a cube acts on that cube's figure (see
// DemoFigure::Click): the click's screen point becomes a ray from the main camera, cast against
// the "Figure" layer.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/demo/demo_figure.h"
#include "app/demo/demo_motion.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
class RandomStream;
}  // namespace engine

namespace twindle {

struct DemoFigureDef {
  void Visit(engine::FieldVisitor& visitor);

  std::string name;
  // Local to the demo's object; the figure's middle.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec4 color{1.0f};
  // The top row first; '#' is a cube, anything else a gap.
  std::vector<std::string> rows;
};

class MotionDemo final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  // What a click at this screen point (pixels, origin bottom left) does to the cube under it;
  // returns that cube, or null when the click hit none.
  engine::Object* ClickAt(glm::vec2 screenPoint);
  [[nodiscard]] std::vector<DemoFigure*> Figures() const;

  // A copy of it is each cube: a mesh renderer, a box collider and a rigid body.
  engine::TemplateRef cube;
  // World units: the edge of a cube, and the distance between neighbours.
  float cubeSize = 0.45f;
  float cubeSpacing = 0.5f;
  std::vector<DemoFigureDef> figures;
  DemoMotion motion;
  // Seconds to the first figure the demo plays by itself, then between two; 0 or less: never.
  double autoPlayDelay = 0.5;
  double autoPlayInterval = 1.0;

 protected:
  // Builds the figures.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Plays the next figure when its time has come.
  void Update() override;

 private:
  void Build(const DemoFigureDef& def, std::shared_ptr<engine::RandomStream> stream);
  void OnInput(const engine::InputEvent& event);
  void PlayNext();

  std::vector<engine::Ref<DemoFigure>> built;
  engine::InputListenerId listener;
  bool listening = false;
  double untilNextPlay = 0.0;
  std::size_t nextToPlay = 0;
};

}  // namespace twindle
