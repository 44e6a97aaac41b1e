/*
 * Fills the viewport with a vertical gradient by drawing one oversized triangle whose corners the
 * vertex shader picks by gl_VertexID, so no vertex buffer is needed. Draw sets the fixed state it
 * depends on itself.
 */
#include "engine/sdl/gl_background_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// The slanted edge from (3, -1) to (-1, 3) passes through (1, 1), so the triangle just covers the
// whole clip square.
constexpr std::string_view kVertexSource = R"(#version 330 core
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0); }
)";

// The blend factor comes from the pixel row rather than an interpolated value, so the top and
// bottom rows get their colours exactly.
constexpr std::string_view kFragmentSource = R"(#version 330 core
uniform vec4 top;
uniform vec4 bottom;
uniform float height;
out vec4 fragmentColor;
void main() {
  float t = clamp((gl_FragCoord.y - 0.5) / max(height - 1.0, 1.0), 0.0, 1.0);
  fragmentColor = mix(bottom, top, t);
}
)";

}  // namespace

GlBackgroundPass::GlBackgroundPass()
    : program("Background", kVertexSource, kFragmentSource),
      topLocation(program.UniformLocation("top")),
      bottomLocation(program.UniformLocation("bottom")),
      heightLocation(program.UniformLocation("height")) {}

void GlBackgroundPass::Draw(const glm::vec4& top, const glm::vec4& bottom, int height,
                            RenderStats& stats) {
  // With the depth test off nothing is written to the depth buffer either, so the backdrop cannot
  // hide what is drawn later.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program.Use();
  glUniform4fv(topLocation, 1, glm::value_ptr(top));
  glUniform4fv(bottomLocation, 1, glm::value_ptr(bottom));
  glUniform1f(heightLocation, static_cast<float>(height));
  glBindVertexArray(emptyVertexArray.Name());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace engine
