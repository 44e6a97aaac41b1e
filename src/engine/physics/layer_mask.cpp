#include "engine/physics/layer_mask.h"

#include <array>

#include "engine/scene/field_visitor.h"

namespace engine {

namespace {

struct LayerName {
  std::string_view name;
  int layer;
};

// "Plane" is the ground the placement and tap rays land on; "Figure" holds the halves' cubes.
constexpr std::array<LayerName, 3> kLayerNames{{
    {"Default", 0},
    {"Plane", 1},
    {"Figure", 2},
}};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (const LayerName& entry : kLayerNames) {
    if (entry.name == name) return entry.layer;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  for (const LayerName& entry : kLayerNames) {
    if (entry.layer == layer) return entry.name;
  }
  return {};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask(0);
  for (const std::string_view name : names)
    mask = mask | OfLayer(NameToLayer(name));
  return mask;
}

LayerMask LayerMask::OfLayer(int layer) {
  if (layer < 0 || layer >= 32) return LayerMask(0);
  return LayerMask(1u << static_cast<unsigned>(layer));
}

void VisitField(FieldVisitor& visitor, std::string_view name, LayerMask& mask) {
  auto raw = static_cast<std::int64_t>(mask.Bits());
  visitor.Field(name, raw);
  // Only the low 32 bits mean layers, so -1 (all bits) is every layer too.
  mask = LayerMask(static_cast<std::uint32_t>(raw));
}

}  // namespace engine
