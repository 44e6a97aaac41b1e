#pragma once

// The lit cubes: one unit cube mesh drawn instanced, each instance its own model matrix and
// colour. Opaque cubes go in one draw call, transparent ones (already sorted far to near) in one
// more, blended over them without writing depth.

#include <cstddef>

#include "engine/render/render_frame.h"
#include "engine/sdl/gl_objects.h"
#include "engine/sdl/gl_shader_program.h"

namespace engine {

class GlCubePass {
 public:
  GlCubePass();

  void Draw(const RenderFrame& frame, RenderStats& stats);

 private:
  void UploadInstances(const RenderFrame& frame);
  // Points the per-instance attributes at the instance buffer from `firstInstance` on: the
  // core profile before 4.2 has no base instance for draw calls.
  void PointInstanceAttributes(std::size_t firstInstance) const;
  void DrawInstances(std::size_t firstInstance, std::size_t count, RenderStats& stats) const;

  GlShaderProgram program;
  GlVertexArray vertexArray = GlVertexArray::Create();
  GlBuffer meshBuffer = GlBuffer::Create();
  GlBuffer instanceBuffer = GlBuffer::Create();
  int viewProjectionLocation;
  int towardLightLocation;
  int lightColorLocation;
  int ambientLocation;
};

}  // namespace engine
