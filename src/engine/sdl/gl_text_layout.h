#pragma once

// Where each glyph of a text command goes on screen. Lines are split at '\n' and kerned; the
// box is one line height tall plus one line skip per further line, as wide as the widest line,
// and placed so that its pivot sits at the command's position. Lines align by pivot.x.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/draw_list_2d.h"
#include "engine/render/screen_rect.h"
#include "engine/sdl/glyph_atlas.h"

namespace engine {

struct LaidOutGlyph {
  ScreenRect rect;  // screen pixels
  // Texels in the atlas page: the top-left and bottom-right corners of the ink.
  glm::vec2 atlasTopLeft{0.0f};
  glm::vec2 atlasBottomRight{0.0f};
  int page = 0;
  // The first byte of its character in the command's text.
  std::size_t source = 0;
};

struct TextLayout {
  // The box, pixels.
  glm::vec2 size{0.0f};
  std::vector<LaidOutGlyph> glyphs;
};

// `scale` turns atlas pixels into screen pixels, for text larger than atlases are made for.
// Glyphs the atlas has not met yet are rasterised.
[[nodiscard]] TextLayout LayOutText(GlyphAtlas& atlas, const TextCommand& text, float scale);

// Code points of UTF-8 text; each byte that starts no valid sequence becomes U+FFFD.
[[nodiscard]] std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
