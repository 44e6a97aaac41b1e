/*
 * Lets a field visitor read or write a renderer's mesh and colour, and adds the renderer to the
 * world's RenderScene on enable and removes it on disable.
 */
#include "engine/mesh_renderer.h"

#include "engine/render_scene.h"
#include "engine/world.h"

namespace engine {

namespace {

// Templates name the colour "color"; it is the material's "_Color".
class MaterialColorField {
 public:
  explicit MaterialColorField(Material& material)
      : material(material), color(material.GetColor(ShaderProperty::MainColor())) {}
  MaterialColorField(const MaterialColorField&) = delete;
  MaterialColorField& operator=(const MaterialColorField&) = delete;
  // Writing back here stores whatever the visitor left in the copy; the material is set even when
  // the visitor only read it.
  ~MaterialColorField() { material.SetColor(ShaderProperty::MainColor(), color); }

  glm::vec4& Value() { return color; }

 private:
  Material& material;
  glm::vec4 color;
};

}  // namespace

void MeshRenderer::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "mesh", mesh);
  MaterialColorField color(material);
  VisitField(visitor, "color", color.Value());
}

void MeshRenderer::OnEnable() {
  GetWorld().Service<RenderScene>().Add(*this);
}

void MeshRenderer::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

}  // namespace engine
