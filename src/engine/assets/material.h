#pragma once

// Colour properties of a renderer's material, by the names shaders give them ("_Color").
// Property names are turned into ids once, so per-frame code compares integers.

#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class ShaderProperty {
 public:
  // The same name always gives the same id within a run.
  [[nodiscard]] static int ToId(std::string_view name);
  // "_Color", the colour every mesh shader uses for its surface.
  [[nodiscard]] static int MainColor();
};

class Material {
 public:
  void SetColor(int propertyId, const glm::vec4& color);
  void SetColor(std::string_view name, const glm::vec4& color) {
    SetColor(ShaderProperty::ToId(name), color);
  }
  // White for a property never set, as shaders default to.
  [[nodiscard]] glm::vec4 GetColor(int propertyId) const;
  [[nodiscard]] glm::vec4 GetColor(std::string_view name) const {
    return GetColor(ShaderProperty::ToId(name));
  }
  [[nodiscard]] bool HasColor(int propertyId) const;

 private:
  std::vector<std::pair<int, glm::vec4>> colors;
};

}  // namespace engine
