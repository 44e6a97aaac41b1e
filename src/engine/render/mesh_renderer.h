#pragma once

// Draws a mesh at its object's transform in its material's "_Color". Renderers whose colour has
// alpha below 1 are drawn after the opaque ones, blended.

#include <array>
#include <cstddef>

#include <glm/vec4.hpp>

#include "engine/assets/material.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"

namespace engine {

enum class MeshKind { Cube };

}  // namespace engine

template <>
struct engine::EnumNameTable<engine::MeshKind> {
  static constexpr std::array<engine::EnumName, 1> kNames{{{"Cube", 0}}};
};

namespace engine {

class MeshRenderer : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  [[nodiscard]] MeshKind Mesh() const { return mesh; }
  // This renderer's own material: changing it changes no other renderer.
  [[nodiscard]] Material& GetMaterial() { return material; }
  [[nodiscard]] const Material& GetMaterial() const { return material; }
  [[nodiscard]] glm::vec4 Color() const { return material.GetColor(ShaderProperty::MainColor()); }
  void SetColor(const glm::vec4& color) { material.SetColor(ShaderProperty::MainColor(), color); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;

  MeshKind mesh = MeshKind::Cube;
  Material material;
  // Where the render scene keeps this renderer, for O(1) removal.
  std::size_t sceneSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
