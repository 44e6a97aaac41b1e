#pragma once

// A directional light: it shines along its object's forward axis, with an ambient term that
// lifts the faces turned away from it.

#include <glm/vec3.hpp>

#include "engine/render/render_frame.h"
#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] DirectionalLighting Lighting() const;

  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.35f};

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
