/*
 * Samples the object's position over time and turns the age of a sample into the width and colour
 * of the ribbon there. While enabled, the component is listed in the world's RenderScene service.
 * LateUpdate appends points stamped with game time and drops the expired ones; WidthAt and ColorAt
 * both map age through AgeFraction, 0 at the head and 1 at the end of life.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/render_scene.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

void VisitField(FieldVisitor& visitor, std::string_view name, Material& material) {
  if (!visitor.BeginStruct(name)) return;
  glm::vec4 color = material.GetColor(ShaderProperty::MainColor());
  visitor.Field("color", color);
  material.SetColor(ShaderProperty::MainColor(), color);
  visitor.EndStruct();
}

void TrailRenderer::Visit(FieldVisitor& visitor) {
  VisitField(visitor, "time", time);
  VisitField(visitor, "startWidth", startWidth);
  VisitField(visitor, "endWidth", endWidth);
  VisitField(visitor, "minVertexDistance", minVertexDistance);
  VisitField(visitor, "emitting", emitting);
  VisitField(visitor, "materials", materials);
  // The visitor writes the member directly, so the value passes through SetTime to rule out
  // negative and non-finite numbers.
  SetTime(time);
}

void TrailRenderer::SetTime(float seconds) {
  time = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

double TrailRenderer::AgeFraction(double age) const {
  // A zero lifetime counts as fully aged, which also avoids dividing by zero.
  if (time <= 0.0f) return 1.0;
  return std::clamp(age / time, 0.0, 1.0);
}

float TrailRenderer::WidthAt(double age) const {
  const auto fraction = static_cast<float>(AgeFraction(age));
  // With the default widths 0.2 and 0 and a lifetime of 0.5, an age of 0.25 gives fraction 0.5 and
  // width 0.1.
  return startWidth + (endWidth - startWidth) * fraction;
}

glm::vec4 TrailRenderer::ColorAt(double age) const {
  const auto fraction = static_cast<float>(AgeFraction(age));
  const int id = ShaderProperty::MainColor();
  const glm::vec4 head = materials.empty() ? glm::vec4(1.0f) : materials.front().GetColor(id);
  const glm::vec4 tail = materials.size() < 2 ? head : materials[1].GetColor(id);
  glm::vec4 color = head + (tail - head) * fraction;
  // The fade multiplies the blended alpha: halfway between two opaque colours it is 0.5.
  color.a *= 1.0f - fraction;
  return color;
}

void TrailRenderer::OnEnable() {
  // Old points go first, or the ribbon would stretch from where the object was disabled to where
  // it reappears.
  points.clear();
  GetWorld().Service<RenderScene>().Add(*this);
}

void TrailRenderer::OnDisable() {
  GetWorld().Service<RenderScene>().Remove(*this);
}

void TrailRenderer::LateUpdate() {
  const double now = GetWorld().GetTime().time;
  // Expiry runs before the emitting check, so a trail that has stopped emitting still shrinks
  // away.
  std::erase_if(points, [this, now](const Point& point) { return now - point.time >= time; });
  if (!emitting) return;
  const glm::vec3 position = GetObject().GetTransform().Position();
  if (!points.empty() && glm::distance(points.back().position, position) < minVertexDistance)
    return;
  points.push_back({position, now});
}

}  // namespace engine
