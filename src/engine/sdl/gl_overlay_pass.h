#pragma once

// The 2-D layer over the scene: rounded rectangles, sprites and text in screen pixels, painted
// in command order from one vertex buffer per frame. A new draw call starts only where the
// texture changes; rectangles ride along in whichever batch is open.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list_2d.h"
#include "engine/render/render_frame.h"
#include "engine/sdl/gl_glyph_atlas_cache.h"
#include "engine/sdl/gl_objects.h"
#include "engine/sdl/gl_shader_program.h"
#include "engine/sdl/gl_text_layout.h"
#include "engine/sdl/gl_texture_cache.h"

namespace engine {

class GlOverlayPass {
 public:
  // Atlases are made for sizes up to this; larger text is stretched from it.
  static constexpr int kMaxAtlasPixelSize = 512;

  // `defaultFont` serves text without a font of its own; may be null.
  GlOverlayPass(GlTextureCache& textures, GlGlyphAtlasCache& atlases,
                std::shared_ptr<const Font> defaultFont);

  void Draw(const DrawList2D& list, glm::ivec2 screenSize, RenderStats& stats);
  // The box `text` fills, pixels; zero when it has no font to be drawn with.
  [[nodiscard]] glm::vec2 MeasureText(const TextCommand& text);

 private:
  struct Vertex {
    glm::vec2 position;  // screen pixels
    glm::vec2 texel;     // of the batch's texture
    glm::vec4 color;     // straight alpha
    glm::vec2 local;     // pixels from the rectangle's centre
    glm::vec2 halfSize;
    glm::vec2 shape;  // corner radius; 1 where the texture is sampled
  };
  struct Batch {
    GlName texture = 0;  // 0 while only rectangles are in it
    int firstVertex = 0;
    int vertexCount = 0;
  };
  struct Quad {
    ScreenRect rect;
    glm::vec2 texelTopLeft{0.0f};
    glm::vec2 texelBottomRight{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 halfSize{0.0f};
    float cornerRadius = 0.0f;
    bool textured = false;
  };

  void Add(const RectCommand& rect, RenderStats& stats);
  void Add(const SpriteCommand& sprite, RenderStats& stats);
  void Add(const TextCommand& text, RenderStats& stats);
  void AddQuad(const Quad& quad, GlName texture);
  void Submit(RenderStats& stats, glm::ivec2 screenSize);
  // The atlas `text` is drawn from, and the stretch from its pixels to the screen's.
  [[nodiscard]] GlyphAtlas* AtlasFor(const TextCommand& text, float& scale);

  GlTextureCache& textures;
  GlGlyphAtlasCache& atlases;
  std::shared_ptr<const Font> defaultFont;
  bool warnedNoFont = false;
  GlShaderProgram program;
  GlVertexArray vertexArray = GlVertexArray::Create();
  GlBuffer vertexBuffer = GlBuffer::Create();
  int screenSizeLocation;
  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
};

}  // namespace engine
