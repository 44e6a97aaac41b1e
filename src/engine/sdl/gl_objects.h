#pragma once

// Owners of OpenGL object names. Each deletes its object when it goes, so the context that made
// it must be current then. Headers see names as plain integers; only .cpp files include GL.

#include <utility>

namespace engine {

// A GLuint.
using GlName = unsigned int;

template <typename Kind>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes ownership of a name made elsewhere (a shader of some stage, say).
  explicit GlHandle(GlName name) : name(name) {}
  ~GlHandle() { Reset(); }
  GlHandle(GlHandle&& other) noexcept : name(std::exchange(other.name, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      name = std::exchange(other.name, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;

  [[nodiscard]] static GlHandle Create() { return GlHandle(Kind::Create()); }

  [[nodiscard]] GlName Name() const { return name; }
  [[nodiscard]] explicit operator bool() const { return name != 0; }
  void Reset() {
    if (name != 0) Kind::Delete(name);
    name = 0;
  }

 private:
  GlName name = 0;
};

struct GlBufferKind {
  static GlName Create();
  static void Delete(GlName name);
};
struct GlVertexArrayKind {
  static GlName Create();
  static void Delete(GlName name);
};
struct GlTextureKind {
  static GlName Create();
  static void Delete(GlName name);
};
struct GlProgramKind {
  static GlName Create();
  static void Delete(GlName name);
};
// Shaders are made per stage: construct from glCreateShader's name.
struct GlShaderKind {
  static void Delete(GlName name);
};

using GlBuffer = GlHandle<GlBufferKind>;
using GlVertexArray = GlHandle<GlVertexArrayKind>;
using GlTexture = GlHandle<GlTextureKind>;
using GlProgram = GlHandle<GlProgramKind>;
using GlShader = GlHandle<GlShaderKind>;

}  // namespace engine
