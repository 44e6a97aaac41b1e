#pragma once

// Layers by name and masks of layers. An object's layer (Object::Layer, 0..31) picks one bit of a
// mask; queries hit an object only when its bit is set. The names are a fixed table: the layers
// the game's templates and scenes use.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class FieldVisitor;

class LayerMask {
 public:
  // Every layer, which is also what a mask written nowhere holds.
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : bits(bits) {}

  // The layer of that name, or -1 when no layer has it.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  // The name of a layer, or empty for an unnamed or out-of-range one.
  [[nodiscard]] static std::string_view LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  [[nodiscard]] static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // The mask of one layer; empty outside 0..31.
  [[nodiscard]] static LayerMask OfLayer(int layer);

  [[nodiscard]] constexpr std::uint32_t Bits() const { return bits; }
  [[nodiscard]] constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0;
  }
  [[nodiscard]] constexpr bool IsEmpty() const { return bits == 0; }

  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
  constexpr bool operator==(const LayerMask&) const = default;

 private:
  std::uint32_t bits = kEverything;
};

// A mask field in a template is the mask's bits as a number ("layerMask": 6 for layers 1 and 2).
void VisitField(FieldVisitor& visitor, std::string_view name, LayerMask& mask);

}  // namespace engine
