#pragma once

// The flat layer drawn over the 3-D scene: rectangles with rounded corners, sprites and text,
// in screen pixels (origin bottom left), painted in the order they were added.

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/font.h"
#include "engine/assets/texture.h"
#include "engine/render/screen_rect.h"

namespace engine {

struct RectCommand {
  ScreenRect rect;
  glm::vec4 color{1.0f};
  // Pixels; clamped by the device to half the shorter side.
  float cornerRadius = 0.0f;
};

struct SpriteCommand {
  ScreenRect rect;
  std::shared_ptr<const Texture> texture;
  // The part of the picture to show, (u0, v0, u1, v1) with v from the picture's top.
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 tint{1.0f};
};

// A stretch of a text command's bytes drawn in a colour of its own.
struct TextSpan {
  std::size_t begin = 0;  // byte of the command's text
  glm::vec4 color{1.0f};
  // Thickened strokes; the advances stay the regular font's.
  bool bold = false;
};

struct TextCommand {
  std::string text;  // UTF-8; '\n' starts a new line
  // Where the pivot of the text's box goes.
  glm::vec2 position{0.0f};
  // (0, 0) puts the box's bottom-left corner at `position`, (0.5, 0.5) centres it; lines align
  // left, centre or right by pivot.x.
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelSize = 32.0f;
  glm::vec4 color{1.0f};
  // Null: the device's default font.
  std::shared_ptr<const Font> font;
  // By rising `begin`: each styles the bytes up to the next one's; bytes before the first are
  // plain `color`.
  std::vector<TextSpan> spans;
};

using DrawCommand2D = std::variant<RectCommand, SpriteCommand, TextCommand>;

class DrawList2D {
 public:
  void FillRect(const ScreenRect& rect, const glm::vec4& color, float cornerRadius = 0.0f) {
    commands.emplace_back(RectCommand{rect, color, cornerRadius});
  }
  void DrawSprite(const ScreenRect& rect, std::shared_ptr<const Texture> texture,
                  const glm::vec4& tint = glm::vec4(1.0f),
                  const glm::vec4& uv = {0.0f, 0.0f, 1.0f, 1.0f}) {
    commands.emplace_back(SpriteCommand{rect, std::move(texture), uv, tint});
  }
  void DrawText(TextCommand text) { commands.emplace_back(std::move(text)); }

  [[nodiscard]] const std::vector<DrawCommand2D>& Commands() const { return commands; }
  [[nodiscard]] bool Empty() const { return commands.empty(); }
  void Clear() { commands.clear(); }

 private:
  std::vector<DrawCommand2D> commands;
};

}  // namespace engine
