/*
 * Draws a frame's cubes as instances of one shared unit mesh, in at most two draw calls: opaque
 * first, then transparent. The constructor records the mesh layout in the vertex array; each Draw
 * sets the uniforms, packs both groups into one instance buffer and draws each as a range of it.
 * The vertex array must be bound while instance attributes are pointed at a range, because that is
 * where the pointers are stored.
 */
#include "engine/sdl/gl_cube_pass.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

constexpr std::string_view kCubeVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
out vec3 objectPosition;
out vec3 objectNormal;
out vec3 worldNormal;
out vec4 surfaceColor;
void main() {
  mat3 linear = mat3(model);
  // The cofactor matrix is the inverse transpose times the determinant: normals stay at right
  // angles to their faces under non-uniform scale, and the determinant's sign undoes mirroring.
  mat3 cofactor = mat3(cross(linear[1], linear[2]), cross(linear[2], linear[0]),
                       cross(linear[0], linear[1]));
  float determinant = dot(linear[0], cofactor[0]);
  worldNormal = cofactor * normal * sign(determinant);
  objectPosition = position;
  objectNormal = normal;
  surfaceColor = color;
  gl_Position = viewProjection * (model * vec4(position, 1.0));
}
)";

// Half-Lambert diffuse keeps the faces turned away from the light shaped instead of flat, and
// the darkened rim keeps neighbouring cubes of one colour apart.
constexpr std::string_view kCubeFragmentSource = R"(#version 330 core
uniform vec3 towardLight;
uniform vec3 lightColor;
uniform vec3 ambient;
in vec3 objectPosition;
in vec3 objectNormal;
in vec3 worldNormal;
in vec4 surfaceColor;
out vec4 fragmentColor;
const float kBevelWidth = 0.09;
const float kBevelShade = 0.72;
void main() {
  vec3 normal = normalize(worldNormal);
  float wrapped = dot(normal, towardLight) * 0.5 + 0.5;
  vec3 lighting = ambient + lightColor * (wrapped * wrapped);
  vec3 acrossFace = abs(objectPosition) * (vec3(1.0) - abs(objectNormal));
  float toEdge = 0.5 - max(max(acrossFace.x, acrossFace.y), acrossFace.z);
  float bevel = mix(kBevelShade, 1.0, smoothstep(0.0, kBevelWidth, toEdge));
  fragmentColor = vec4(surfaceColor.rgb * lighting * bevel, surfaceColor.a);
}
)";

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

constexpr int kFaceCount = 6;
constexpr int kMeshVertexCount = kFaceCount * 6;

// Front faces wind counter-clockwise on screen. The world is left-handed (x right, y up, z
// forward) and the projection keeps that, so a face seen from outside is counter-clockwise when
// cross(b - a, c - a) points into the cube: each face spans `across` and cross(across, normal).
std::array<MeshVertex, kMeshVertexCount> UnitCube() {
  // `across` must be a unit vector at right angles to `normal`, or the face comes out skewed.
  struct Face {
    glm::vec3 normal;
    glm::vec3 across;
  };
  constexpr std::array<Face, kFaceCount> kFaces{{{{1, 0, 0}, {0, 0, 1}},
                                                 {{-1, 0, 0}, {0, 0, 1}},
                                                 {{0, 1, 0}, {1, 0, 0}},
                                                 {{0, -1, 0}, {1, 0, 0}},
                                                 {{0, 0, 1}, {1, 0, 0}},
                                                 {{0, 0, -1}, {1, 0, 0}}}};
  // Two triangles that share the diagonal from (-1, -1) to (1, 1), both turning the same way so
  // that culling treats them alike.
  constexpr std::array<glm::vec2, 6> kCorners{
      {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
  std::array<MeshVertex, kMeshVertexCount> vertices{};
  std::size_t next = 0;
  for (const Face& face : kFaces) {
    // For the +x face, cross((0, 0, 1), (1, 0, 0)) gives (0, 1, 0). Its first triangle then has b
    // - a = (0, 0, 1) and c - a = (0, 1, 1), whose cross product (-1, 0, 0) points into the cube
    // as required.
    const glm::vec3 up = glm::cross(face.across, face.normal);
    for (const glm::vec2 corner : kCorners) {
      // Halving puts the faces at plus and minus 0.5, the extent the fragment shader assumes when
      // it measures the distance to an edge for the bevel.
      const glm::vec3 position = 0.5f * (face.normal + corner.x * face.across + corner.y * up);
      vertices[next++] = {position, face.normal};
    }
  }
  return vertices;
}

constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kNormalAttribute = 1;
constexpr GLuint kModelAttribute = 2;  // four columns: 2..5
constexpr GLuint kColorAttribute = 6;

static_assert(sizeof(CubeInstance) == sizeof(glm::mat4) + sizeof(glm::vec4),
              "the instance buffer takes CubeInstance as it is");

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* CubeByteOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlCubePass::GlCubePass()
    : program("Cube", kCubeVertexSource, kCubeFragmentSource),
      viewProjectionLocation(program.UniformLocation("viewProjection")),
      towardLightLocation(program.UniformLocation("towardLight")),
      lightColorLocation(program.UniformLocation("lightColor")),
      ambientLocation(program.UniformLocation("ambient")) {
  const auto mesh = UnitCube();
  glBindVertexArray(vertexArray.Name());
  glBindBuffer(GL_ARRAY_BUFFER, meshBuffer.Name());
  glBufferData(GL_ARRAY_BUFFER, sizeof(mesh), mesh.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPositionAttribute);
  glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        CubeByteOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(kNormalAttribute);
  glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        CubeByteOffset(offsetof(MeshVertex, normal)));
  // A mat4 attribute takes one location per column. Divisor 1 advances the data once per cube, so
  // all 36 vertices share a matrix; the pointers themselves wait for PointInstanceAttributes,
  // since they differ between the two groups.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kModelAttribute + column);
    glVertexAttribDivisor(kModelAttribute + column, 1);
  }
  glEnableVertexAttribArray(kColorAttribute);
  glVertexAttribDivisor(kColorAttribute, 1);
  glBindVertexArray(0);
}

void GlCubePass::Draw(const RenderFrame& frame, RenderStats& stats) {
  const std::size_t opaque = frame.opaqueCubes.size();
  const std::size_t transparent = frame.transparentCubes.size();
  // An empty frame leaves the GL state and the statistics untouched.
  if (opaque + transparent == 0) return;

  program.Use();
  glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  // The shader wants the direction to the light, the reverse of the one it shines in. The
  // direction must not be zero, as it cannot be normalised.
  const glm::vec3 towardLight = -glm::normalize(frame.light.direction);
  glUniform3fv(towardLightLocation, 1, glm::value_ptr(towardLight));
  const glm::vec3 lightColor = frame.light.color * frame.light.intensity;
  glUniform3fv(lightColorLocation, 1, glm::value_ptr(lightColor));
  glUniform3fv(ambientLocation, 1, glm::value_ptr(frame.light.ambient));

  glBindVertexArray(vertexArray.Name());
  UploadInstances(frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);

  // Opaque cubes go first and write depth, so the transparent ones behind them are rejected by the
  // depth test.
  if (opaque > 0) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawInstances(0, opaque, stats);
  }
  if (transparent > 0) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it accumulates as coverage: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent cubes test depth but don't write it, so one does not cut out another drawn after
    // it. They blend in the order the frame lists them; nothing is sorted here.
    glDepthMask(GL_FALSE);
    DrawInstances(opaque, transparent, stats);
    // Depth clears obey the mask too, so leaving it off would keep a later glClear from resetting
    // depth.
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

void GlCubePass::UploadInstances(const RenderFrame& frame) {
  const std::size_t opaqueBytes = frame.opaqueCubes.size() * sizeof(CubeInstance);
  const std::size_t transparentBytes = frame.transparentCubes.size() * sizeof(CubeInstance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Name());
  // A fresh store each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(opaqueBytes + transparentBytes), nullptr,
               GL_STREAM_DRAW);
  if (opaqueBytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(opaqueBytes),
                    frame.opaqueCubes.data());
  }
  if (transparentBytes > 0) {
    // The transparent cubes follow directly after the opaque ones, which is why Draw passes the
    // opaque count as their first instance.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(opaqueBytes),
                    static_cast<GLsizeiptr>(transparentBytes), frame.transparentCubes.data());
  }
}

// OpenGL 3.3 has no base instance parameter for draws, so a range is chosen by moving the
// attribute pointers to its first cube.
void GlCubePass::PointInstanceAttributes(std::size_t firstInstance) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Name());
  // An instance is 64 bytes of matrix and 16 of colour, so starting at instance 3 gives a base of
  // 240 bytes.
  const std::size_t base = firstInstance * sizeof(CubeInstance);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(CubeInstance));
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(
        kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, kStride,
        CubeByteOffset(base + offsetof(CubeInstance, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, kStride,
                        CubeByteOffset(base + offsetof(CubeInstance, color)));
}

void GlCubePass::DrawInstances(std::size_t firstInstance, std::size_t count,
                               RenderStats& stats) const {
  // Must come before the draw, as the pointers may still refer to the other group's range.
  PointInstanceAttributes(firstInstance);
  glDrawArraysInstanced(GL_TRIANGLES, 0, kMeshVertexCount, static_cast<GLsizei>(count));
  ++stats.drawCalls;
  ++stats.cubeDrawCalls;
  stats.cubeInstances += static_cast<int>(count);
}

}  // namespace engine
