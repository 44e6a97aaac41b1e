#pragma once

// A vertex and a fragment shader compiled and linked into one program. Failures throw
// std::runtime_error carrying the driver's log:
//   "<name> shader: the vertex stage does not compile: <log>" (or "fragment stage")
//   "<name> shader: the stages do not link: <log>"

#include <string>
#include <string_view>

#include "engine/sdl/gl_objects.h"

namespace engine {

class GlShaderProgram {
 public:
  GlShaderProgram(std::string_view name, std::string_view vertexSource,
                  std::string_view fragmentSource);

  [[nodiscard]] GlName Name() const { return program.Name(); }
  void Use() const;
  // -1 for a uniform the program does not use (the compiler may drop unused ones).
  [[nodiscard]] int UniformLocation(std::string_view uniform) const;

 private:
  GlProgram program;
};

}  // namespace engine
