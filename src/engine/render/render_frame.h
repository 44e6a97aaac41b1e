#pragma once

// Everything a render device needs for one frame, gathered from the world by the Renderer: no
// device reads objects or components itself.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list_2d.h"

namespace engine {

struct CubeInstance {
  glm::mat4 model{1.0f};  // unit cube centred on its origin -> world
  glm::vec4 color{1.0f};
};

struct DirectionalLighting {
  // The way the light travels, world space, unit length.
  glm::vec3 direction{0.0f, -1.0f, 0.0f};
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  // Added to every surface whatever its orientation.
  glm::vec3 ambient{0.35f};
};

struct RenderFrame {
  int width = 0;  // drawable pixels
  int height = 0;
  // Top and bottom of a vertical gradient behind everything; equal for a solid background.
  glm::vec4 backgroundTop{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 backgroundBottom{0.0f, 0.0f, 0.0f, 1.0f};
  // False when no camera is active: only the background and the 2-D layer are drawn.
  bool hasCamera = false;
  // World -> clip space: Camera::ViewProjectionMatrix, which picking inverts.
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  DirectionalLighting light;
  std::vector<CubeInstance> opaqueCubes;
  // Alpha below 1, sorted far to near so that blending composes.
  std::vector<CubeInstance> transparentCubes;
  DrawList2D overlay;

  void Clear() {
    opaqueCubes.clear();
    transparentCubes.clear();
    overlay.Clear();
  }
};

// What the device did with the last frame; tests and benchmarks read it.
struct RenderStats {
  std::int64_t framesDrawn = 0;
  int drawCalls = 0;  // all of them: background, cubes, 2-D layer
  int cubeDrawCalls = 0;
  int cubeInstances = 0;
  int overlayCommands = 0;
  int textureUploads = 0;  // textures and glyph atlases sent to the GPU during the frame
};

}  // namespace engine
