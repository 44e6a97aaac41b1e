/*
 * Publishes a light to the world's RenderScene while it is enabled and packs its fields into the
 * DirectionalLighting value that a frame carries.
 */
#include "engine/render/light.h"

#include <glm/geometric.hpp>

#include "engine/render/render_scene.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void Light::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "color", color);
  VisitField(visitor, "intensity", intensity);
  VisitField(visitor, "ambient", ambient);
}

// Normalized because DirectionalLighting promises a unit direction; the colour and intensity are
// passed on unmultiplied.
DirectionalLighting Light::Lighting() const {
  return {glm::normalize(GetObject().GetTransform().Forward()), color, intensity, ambient};
}

void Light::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void Light::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
