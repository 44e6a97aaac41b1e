/*
 * Turns a list of 2-D commands into triangles in one CPU-side vertex array, then uploads and draws
 * them in batches. Draw visits the commands, the Add overloads turn them into quads, and AddQuad
 * appends the vertices and decides whether the open batch can take them. Glyphs are rasterised
 * while text is being added, so the atlas upload has to come after the commands and before Submit.
 * One shader serves rectangles and pictures alike, switched per vertex by shape.y, which is what
 * lets untextured quads join a batch of whatever texture.
 */
#include "engine/sdl/gl_overlay_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <variant>

#include "engine/log/log.h"

namespace engine {

namespace {

// Maps pixels to clip space with y growing upward: on a screen 200 wide, x = 50 becomes 50 / 200 *
// 2 - 1 = -0.5. The locations must match the attribute array in the constructor, and the Overlay
// block must match the fragment shader's.
constexpr std::string_view kOverlayVertexSource = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 local;
layout(location = 4) in vec2 halfSize;
layout(location = 5) in vec2 shape;
uniform vec2 screenSize;
out Overlay {
  vec2 texel;
  vec4 color;
  vec2 local;
  vec2 halfSize;
  vec2 shape;
} toFragment;
void main() {
  toFragment.texel = texel;
  toFragment.color = color;
  toFragment.local = local;
  toFragment.halfSize = halfSize;
  toFragment.shape = shape;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Output is premultiplied. Rectangles are a signed distance to a rounded box, whose half-pixel
// ramp anti-aliases the edges and corners.
constexpr std::string_view kOverlayFragmentSource = R"(#version 330 core
uniform sampler2D picture;
in Overlay {
  vec2 texel;
  vec4 color;
  vec2 local;
  vec2 halfSize;
  vec2 shape;
} fromVertex;
out vec4 fragmentColor;
float RoundedBoxDistance(vec2 point, vec2 halfSize, float radius) {
  vec2 beyondCorner = abs(point) - halfSize + radius;
  return length(max(beyondCorner, 0.0)) + min(max(beyondCorner.x, beyondCorner.y), 0.0) - radius;
}
void main() {
  vec4 color = vec4(fromVertex.color.rgb * fromVertex.color.a, fromVertex.color.a);
  vec4 sampled = texture(picture, fromVertex.texel / vec2(max(textureSize(picture, 0), 1)));
  float distance = RoundedBoxDistance(fromVertex.local, fromVertex.halfSize, fromVertex.shape.x);
  vec4 coverage = vec4(clamp(0.5 - distance, 0.0, 1.0));
  fragmentColor = color * mix(coverage, sampled, fromVertex.shape.y);
}
)";

// Two triangles without an index buffer, so two corners are stored twice.
constexpr int kVerticesPerQuad = 6;
// Pixel sizes per pixel of shift that thickens a bold glyph.
constexpr float kBoldShiftDivisor = 28.0f;
// Rectangles reach one pixel past their edges so the anti-aliased rim is not cut off.
constexpr float kRimPixels = 1.0f;

const void* OverlayByteOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlOverlayPass::GlOverlayPass(GlTextureCache& textures, GlGlyphAtlasCache& atlases,
                             std::shared_ptr<const Font> defaultFont)
    : textures(textures),
      atlases(atlases),
      defaultFont(std::move(defaultFont)),
      program("Overlay", kOverlayVertexSource, kOverlayFragmentSource),
      screenSizeLocation(program.UniformLocation("screenSize")) {
  // offsetof is only guaranteed for standard-layout types.
  static_assert(std::is_standard_layout_v<Vertex>);
  glBindVertexArray(vertexArray.Name());
  // glVertexAttribPointer records the buffer bound when it is called, so this bind must precede
  // the loop.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name());
  struct Attribute {
    GLint components;
    std::size_t offset;
  };
  // The position in this array is the attribute location in the vertex shader; the component
  // counts must follow the fields of Vertex.
  const std::array<Attribute, 6> attributes{{{2, offsetof(Vertex, position)},
                                             {2, offsetof(Vertex, texel)},
                                             {4, offsetof(Vertex, color)},
                                             {2, offsetof(Vertex, local)},
                                             {2, offsetof(Vertex, halfSize)},
                                             {2, offsetof(Vertex, shape)}}};
  for (GLuint index = 0; index < attributes.size(); ++index) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, attributes[index].components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          OverlayByteOffset(attributes[index].offset));
  }
  glBindVertexArray(0);
}

void GlOverlayPass::Draw(const DrawList2D& list, glm::ivec2 screenSize, RenderStats& stats) {
  // Clearing keeps the capacity, so later frames reuse the memory.
  vertices.clear();
  batches.clear();
  for (const DrawCommand2D& command : list.Commands()) {
    std::visit([this, &stats](const auto& typed) { Add(typed, stats); }, command);
    ++stats.overlayCommands;
  }
  // After every glyph of the frame is rasterised: one upload per changed page.
  stats.textureUploads += atlases.Upload();
  if (!vertices.empty()) Submit(stats, screenSize);
}

// Takes the same atlas and layout path as drawing, so both agree on the size. It may therefore
// create an atlas, and evict another, outside Draw.
glm::vec2 GlOverlayPass::MeasureText(const TextCommand& text) {
  float scale = 1.0f;
  GlyphAtlas* atlas = AtlasFor(text, scale);
  if (atlas == nullptr) return glm::vec2(0.0f);
  return LayOutText(*atlas, text, scale).size;
}

void GlOverlayPass::Add(const RectCommand& rect, RenderStats& /*stats*/) {
  if (rect.rect.width <= 0.0f || rect.rect.height <= 0.0f || rect.color.a <= 0.0f) return;
  const glm::vec2 halfSize(rect.rect.width * 0.5f, rect.rect.height * 0.5f);
  // A radius beyond the shorter half side would break the distance formula: a 40 by 20 rectangle
  // asking for 15 gets 10, which makes its ends round.
  const float radius = std::clamp(rect.cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
  const ScreenRect grown{rect.rect.x - kRimPixels, rect.rect.y - kRimPixels,
                         rect.rect.width + 2.0f * kRimPixels, rect.rect.height + 2.0f * kRimPixels};
  // The quad is grown but halfSize is not, so the shader still measures from the true edge. Half a
  // pixel inside, coverage is 0.5 + 0.5 = 1; on the edge it is 0.5; half a pixel outside it is 0.
  AddQuad({.rect = grown, .color = rect.color, .halfSize = halfSize, .cornerRadius = radius}, 0);
}

void GlOverlayPass::Add(const SpriteCommand& sprite, RenderStats& stats) {
  if (sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f || sprite.tint.a <= 0.0f) return;
  const GlName texture = textures.Find(sprite.texture, stats);
  // Without a picture the sprite is its tint, as an empty image element is.
  if (texture == 0) {
    Add(RectCommand{sprite.rect, sprite.tint, 0.0f}, stats);
    return;
  }
  const glm::vec2 size(static_cast<float>(sprite.texture->Width()),
                       static_cast<float>(sprite.texture->Height()));
  // The uv fractions become texels because the shader divides by the texture's size: 0.5 across a
  // picture 64 wide is texel 32. Glyph quads arrive in texels already, so both kinds share one
  // path.
  AddQuad({.rect = sprite.rect,
           .texelTopLeft = glm::vec2(sprite.uv.x, sprite.uv.y) * size,
           .texelBottomRight = glm::vec2(sprite.uv.z, sprite.uv.w) * size,
           .color = sprite.tint,
           .textured = true},
          texture);
}

void GlOverlayPass::Add(const TextCommand& text, RenderStats& /*stats*/) {
  if (text.text.empty()) return;
  float scale = 1.0f;
  GlyphAtlas* atlas = AtlasFor(text, scale);
  if (atlas == nullptr) return;
  // Bold is the regular glyph drawn again a little to the right.
  const float boldShift = std::max(1.0f, std::round(text.pixelSize / kBoldShiftDivisor));
  // Glyphs and spans are walked together, and `span` never steps back, so spans must be sorted by
  // begin and glyphs must come in source order. A glyph takes the last span that begins at or
  // before it: with spans at 2 and 5, source 1 keeps the text's own colour, 4 takes the first span
  // and 5 the second.
  std::size_t span = 0;
  for (const LaidOutGlyph& glyph : LayOutText(*atlas, text, scale).glyphs) {
    while (span < text.spans.size() && text.spans[span].begin <= glyph.source)
      ++span;
    const TextSpan* style = span > 0 ? &text.spans[span - 1] : nullptr;
    const glm::vec4& color = style != nullptr ? style->color : text.color;
    if (color.a <= 0.0f) continue;
    Quad quad{.rect = glyph.rect,
              .texelTopLeft = glyph.atlasTopLeft,
              .texelBottomRight = glyph.atlasBottomRight,
              .color = color,
              .textured = true};
    AddQuad(quad, atlas->PageTexture(glyph.page));
    if (style == nullptr || !style->bold) continue;
    // At size 56 the shift is 56 / 28 = 2 pixels; at size 12 it rounds to 0 and is raised to 1.
    quad.rect.x += boldShift;
    AddQuad(quad, atlas->PageTexture(glyph.page));
  }
}

// Null means nothing can be drawn: no font, a size that rounds below one pixel, or a font the
// cache could not read. Callers must check before using `scale`.
GlyphAtlas* GlOverlayPass::AtlasFor(const TextCommand& text, float& scale) {
  const std::shared_ptr<const Font>& font = text.font != nullptr ? text.font : defaultFont;
  if (font == nullptr) {
    if (!warnedNoFont) {
      log::Warning("Text without a font is not drawn: the render device has no default font");
      warnedNoFont = true;
    }
    return nullptr;
  }
  const float pixelSize = std::round(text.pixelSize);
  // Written as a negation so that NaN is turned away too.
  if (!(pixelSize >= 1.0f)) return nullptr;
  const int atlasSize =
      static_cast<int>(std::min(pixelSize, static_cast<float>(kMaxAtlasPixelSize)));
  // Size 1024 is drawn from the 512 atlas at scale 2; up to 512 the scale is 1.
  scale = pixelSize / static_cast<float>(atlasSize);
  return atlases.Find(font, atlasSize);
}

void GlOverlayPass::AddQuad(const Quad& quad, GlName texture) {
  // A batch holding only rectangles has texture 0 and adopts the first texture that arrives. A
  // rectangle, a glyph on texture 5, another rectangle and a sprite on texture 7 make two batches:
  // three quads, then one.
  const bool opensBatch = batches.empty() || (quad.textured && batches.back().texture != 0 &&
                                              batches.back().texture != texture);
  if (opensBatch) batches.push_back({0, static_cast<int>(vertices.size()), 0});
  if (quad.textured) batches.back().texture = texture;

  const glm::vec2 min = quad.rect.Min();
  const glm::vec2 max = quad.rect.Max();
  const glm::vec2 centre = quad.rect.Center();
  const glm::vec2 shape(quad.cornerRadius, quad.textured ? 1.0f : 0.0f);
  // `position - centre` is interpolated over the quad, giving each fragment its offset from the
  // middle for the rounded-box distance.
  const auto corner = [&](glm::vec2 position, glm::vec2 texel) {
    vertices.push_back({position, texel, quad.color, position - centre, quad.halfSize, shape});
  };
  const glm::vec2 topLeftTexel = quad.texelTopLeft;
  const glm::vec2 bottomRightTexel = quad.texelBottomRight;
  const glm::vec2 bottomLeftTexel(topLeftTexel.x, bottomRightTexel.y);
  const glm::vec2 topRightTexel(bottomRightTexel.x, topLeftTexel.y);
  // Screen y grows upward but texel y downward, so `min`, the lower left corner, takes the
  // bottom-left texel.
  corner(min, bottomLeftTexel);
  corner({max.x, min.y}, bottomRightTexel);
  corner(max, topRightTexel);
  corner(min, bottomLeftTexel);
  corner(max, topRightTexel);
  corner({min.x, max.y}, topLeftTexel);
  batches.back().vertexCount += kVerticesPerQuad;
}

void GlOverlayPass::Submit(RenderStats& stats, glm::ivec2 screenSize) {
  // Command order alone decides what covers what, so depth plays no part here.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha; a source factor of GL_SRC_ALPHA would apply
  // it twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  glUniform2f(screenSizeLocation, static_cast<float>(screenSize.x),
              static_cast<float>(screenSize.y));
  glBindVertexArray(vertexArray.Name());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Name());
  // Fresh storage each frame spares the driver from waiting for draws that still read the old
  // contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  // The `picture` sampler is never set, and samplers start at unit 0, so textures must be bound
  // there.
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches) {
    // May bind 0 for a batch of rectangles: their shape.y of 0 discards the sample, and the
    // shader's max with 1 avoids dividing by a zero size.
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

}  // namespace engine
