#pragma once

// A coloured rectangle or a picture: whole, nine-sliced (corners kept, edges and middle
// stretched) or filled part way (a progress bar).

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/texture.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where the filled part starts: the left or bottom edge, or the right or top one.
enum class FillOrigin { Start, End };

}  // namespace engine::ui

namespace engine {

template <>
struct EnumNameTable<ui::ImageType> {
  static constexpr std::array<EnumName, 3> kNames{{{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}}};
};
template <>
struct EnumNameTable<ui::FillMethod> {
  static constexpr std::array<EnumName, 2> kNames{{{"Horizontal", 0}, {"Vertical", 1}}};
};
template <>
struct EnumNameTable<ui::FillOrigin> {
  static constexpr std::array<EnumName, 2> kNames{{{"Start", 0}, {"End", 1}}};
};

}  // namespace engine

namespace engine::ui {

class Image : public Component {
 public:
  void Visit(FieldVisitor& visitor) override;

  // Into screen pixels; `pixelsPerUnit` is canvas scale, for the slices' borders.
  void Draw(DrawList2D& list, const ScreenRect& rect, const glm::vec4& tint,
            const std::shared_ptr<const Texture>& picture, float pixelsPerUnit) const;

  glm::vec4 color{1.0f};
  // Resource path of the picture; `sprite` holds it once loaded. None: a plain rectangle.
  std::string spritePath;
  std::shared_ptr<const Texture> sprite;
  ImageType type = ImageType::Simple;
  // Left, bottom, right, top, in the picture's pixels: the nine-slice's fixed borders.
  glm::vec4 border{0.0f};
  // Canvas units per picture pixel at the borders.
  float borderScale = 1.0f;
  // Plain rectangles only: pixels at canvas scale 1.
  float cornerRadius = 0.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Start;
  float fillAmount = 1.0f;
  // Whether the picture catches presses (a shade behind a window does).
  bool catchesPointer = false;
};

}  // namespace engine::ui
