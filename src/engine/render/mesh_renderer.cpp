#include "engine/render/mesh_renderer.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace engine {

void MeshRenderer::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "mesh", mesh);
  // Templates name the colour "color"; it is the material's "_Color".
  glm::vec4 color = Color();
  VisitField(visitor, "color", color);
  SetColor(color);
}

void MeshRenderer::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void MeshRenderer::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
