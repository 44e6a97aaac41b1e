#pragma once

// A ribbon behind a moving object: where the object was over the last `time` seconds of game
// time, `startWidth` wide at the object and `endWidth` at the tail, fading out with age. The
// first material colours the head and the second the tail, so a cube can tint its own trail.
// Points are taken after physics, in LateUpdate; a point closer than `minVertexDistance` to the
// last one is not taken.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/material.h"
#include "engine/scene/component.h"

namespace engine {

class FieldVisitor;

// A material in a template is its colour: {"color": [r, g, b, a]}.
void VisitField(FieldVisitor& visitor, std::string_view name, Material& material);

class TrailRenderer : public Component {
 public:
  struct Point {
    glm::vec3 position{0.0f};
    double time = 0.0;  // game time it was taken at, seconds
  };

  void Visit(FieldVisitor& visitor) override;

  // Seconds a point lives; never below zero.
  [[nodiscard]] float Time() const { return time; }
  void SetTime(float seconds);
  [[nodiscard]] bool IsEmitting() const { return emitting; }
  void SetEmitting(bool value) { emitting = value; }
  [[nodiscard]] std::vector<Material>& Materials() { return materials; }
  [[nodiscard]] const std::vector<Material>& Materials() const { return materials; }

  // Oldest first.
  [[nodiscard]] const std::vector<Point>& Points() const { return points; }
  void Clear() { points.clear(); }

  // Of a point `age` seconds old: its width, and its colour with the alpha faded by age (zero
  // from `time` on). Without materials the colour is white.
  [[nodiscard]] float WidthAt(double age) const;
  [[nodiscard]] glm::vec4 ColorAt(double age) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class RenderScene;

  [[nodiscard]] double AgeFraction(double age) const;

  float time = 0.5f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  float minVertexDistance = 0.05f;
  bool emitting = true;
  std::vector<Material> materials;
  std::vector<Point> points;
  std::size_t sceneSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
