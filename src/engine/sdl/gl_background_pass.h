#pragma once

// The backdrop behind the scene: a vertical gradient from one colour on the top row of pixels
// to another on the bottom row, drawn as one triangle that covers the whole viewport.

#include <glm/vec4.hpp>

#include "engine/render/render_frame.h"
#include "engine/sdl/gl_objects.h"
#include "engine/sdl/gl_shader_program.h"

namespace engine {

class GlBackgroundPass {
 public:
  GlBackgroundPass();

  // `height` in pixels, the viewport's.
  void Draw(const glm::vec4& top, const glm::vec4& bottom, int height, RenderStats& stats);

 private:
  GlShaderProgram program;
  // Core profile draws need a vertex array bound, even one without attributes.
  GlVertexArray emptyVertexArray = GlVertexArray::Create();
  int topLocation;
  int bottomLocation;
  int heightLocation;
};

}  // namespace engine
