#pragma once

// A label inside its rectangle: aligned by a horizontal and a vertical choice, wrapped at the
// rectangle's width when asked, by the widths of the font it is drawn with. Rich-text tags
// colour their runs (<color=#rrggbb>, <color=name>) and thicken them (<b>); a line may break
// inside a run.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/draw_list_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"

namespace engine::ui {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

}  // namespace engine::ui

namespace engine {

template <>
struct EnumNameTable<ui::HorizontalAlignment> {
  static constexpr std::array<EnumName, 3> kNames{{{"Left", 0}, {"Center", 1}, {"Right", 2}}};
};
template <>
struct EnumNameTable<ui::VerticalAlignment> {
  static constexpr std::array<EnumName, 3> kNames{{{"Top", 0}, {"Middle", 1}, {"Bottom", 2}}};
};

}  // namespace engine

namespace engine::ui {

class Text : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  // The text broken into lines no wider than `width` (canvas units); words never split.
  [[nodiscard]] std::vector<std::string> Lines(float width) const;
  void Draw(DrawList2D& list, const ScreenRect& rect, float pixelsPerUnit, float alpha) const;

  std::string text;
  // Canvas units.
  float fontSize = 48.0f;
  glm::vec4 color{1.0f};
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;
  bool wrap = false;
};

}  // namespace engine::ui
