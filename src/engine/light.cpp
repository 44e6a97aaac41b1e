/*
 * Describes a light's fields to visitors and packs them for rendering. The light adds itself to
 * the world's RenderScene in OnEnable and removes itself in OnDisable.
 */
#include "engine/light.h"

#include <glm/geometric.hpp>

#include "engine/field_visitor.h"
#include "engine/object.h"
#include "engine/render_scene.h"
#include "engine/world.h"

namespace engine {

void Light::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "color", color);
  VisitField(visitor, "intensity", intensity);
  VisitField(visitor, "ambient", ambient);
}

DirectionalLighting Light::Lighting() const {
  // Read from the owning object's transform on each call.
  return {glm::normalize(GetObject().GetTransform().Forward()), color, intensity, ambient};
}

void Light::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void Light::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
