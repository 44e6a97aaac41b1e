/*
 * Ties each handle kind to the GL calls that make and free its names; GlHandle reaches them
 * through Create and Reset. Buffers, vertex arrays and textures use the array-style functions,
 * programs and shaders the single-name ones.
 */
#include "engine/sdl/gl_objects.h"

#include <epoxy/gl.h>

#include <type_traits>

namespace engine {

// The header spells the type out to keep GL away from its includers; where the two differ, the
// build stops here.
static_assert(std::is_same_v<GlName, GLuint>);

namespace {

// glGen*/glDelete* take a count and an array; every handle here holds one name.
GlName GenerateOne(void (*generate)(GLsizei, GLuint*)) {
  GLuint name = 0;
  generate(1, &name);
  return name;
}

void DeleteOne(void (*remove)(GLsizei, const GLuint*), GLuint name) {
  remove(1, &name);
}

}  // namespace

GlName GlBufferKind::Create() {
  return GenerateOne(glGenBuffers);
}

void GlBufferKind::Delete(GlName name) {
  DeleteOne(glDeleteBuffers, name);
}

GlName GlVertexArrayKind::Create() {
  return GenerateOne(glGenVertexArrays);
}

void GlVertexArrayKind::Delete(GlName name) {
  DeleteOne(glDeleteVertexArrays, name);
}

GlName GlTextureKind::Create() {
  return GenerateOne(glGenTextures);
}

void GlTextureKind::Delete(GlName name) {
  DeleteOne(glDeleteTextures, name);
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
