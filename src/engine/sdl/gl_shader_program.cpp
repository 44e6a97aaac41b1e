/*
 * Builds a GL program from a vertex and a fragment source, and throws with the driver's log when a
 * step fails. The constructor compiles both stages, links them and lets the stage handles delete
 * the shaders on leaving scope. Names sit in owning handles from the start, so a throw halfway
 * frees what was made.
 */
#include "engine/sdl/gl_shader_program.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

#include <fmt/core.h>

namespace engine {

namespace {

// Drivers end their logs with a newline, or several.
std::string Trimmed(std::string log) {
  // The NUL is stripped as well, because GL writes its terminator inside the string's own length.
  while (!log.empty() && (log.back() == '\n' || log.back() == '\0' || log.back() == ' '))
    log.pop_back();
  return log;
}

// Shaders and programs report their logs through twin functions of the same shape.
std::string InfoLog(GLuint name, void (*getParameter)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
  GLint length = 0;
  getParameter(name, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating NUL, so a buffer of this size holds the whole log; 0 means
  // there is none.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) getLog(name, length, nullptr, log.data());
  return Trimmed(std::move(log));
}

std::string ShaderLog(GLuint shader) {
  return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string ProgramLog(GLuint program) {
  return InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

GlShader Compile(std::string_view programName, GLenum stage, std::string_view source) {
  GlShader shader(glCreateShader(stage));
  const char* text = source.data();
  // A string_view need not end in NUL, so GL is given the length.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader.Name(), 1, &text, &length);
  glCompileShader(shader.Name());
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader.Name(), GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    throw std::runtime_error(
        fmt::format("{} shader: the {} stage does not compile: {}", programName,
                    stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader.Name())));
  }
  return shader;
}

}  // namespace

GlShaderProgram::GlShaderProgram(std::string_view name, std::string_view vertexSource,
                                 std::string_view fragmentSource) {
  const GlShader vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GlShader fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Made only once both stages compile, so a failed compile leaves `program` empty.
  program = GlProgram::Create();
  glAttachShader(program.Name(), vertex.Name());
  glAttachShader(program.Name(), fragment.Name());
  glLinkProgram(program.Name());
  // Linked code no longer needs its stages.
  glDetachShader(program.Name(), vertex.Name());
  // A shader still attached would merely be marked for deletion; detached, both can go with their
  // handles.
  glDetachShader(program.Name(), fragment.Name());
  GLint linked = GL_FALSE;
  glGetProgramiv(program.Name(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    throw std::runtime_error(
        fmt::format("{} shader: the stages do not link: {}", name, ProgramLog(program.Name())));
  }
}

void GlShaderProgram::Use() const {
  glUseProgram(program.Name());
}

// The copy supplies the NUL that GL needs. A name that is no active uniform gives -1, which
// glUniform calls silently ignore.
int GlShaderProgram::UniformLocation(std::string_view uniform) const {
  return glGetUniformLocation(program.Name(), std::string(uniform).c_str());
}

}  // namespace engine
