#include "engine/sdl/gl_objects.h"

#include <epoxy/gl.h>

#include <type_traits>

namespace engine {

static_assert(std::is_same_v<GlName, GLuint>);

GlName GlBufferKind::Create() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return name;
}

void GlBufferKind::Delete(GlName name) {
  glDeleteBuffers(1, &name);
}

GlName GlVertexArrayKind::Create() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return name;
}

void GlVertexArrayKind::Delete(GlName name) {
  glDeleteVertexArrays(1, &name);
}

GlName GlTextureKind::Create() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}

void GlTextureKind::Delete(GlName name) {
  glDeleteTextures(1, &name);
}

GlName GlProgramKind::Create() {
  return glCreateProgram();
}

void GlProgramKind::Delete(GlName name) {
  glDeleteProgram(name);
}

void GlShaderKind::Delete(GlName name) {
  glDeleteShader(name);
}

}  // namespace engine
