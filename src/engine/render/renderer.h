#pragma once

// Gathers what the world shows (main camera, light, mesh renderers, 2-D drawables) into a
// RenderFrame in the Render phase and hands it to the device.

#include "engine/loop/engine.h"
#include "engine/render/render_device.h"
#include "engine/render/render_frame.h"

namespace engine {

class World;

class Renderer {
 public:
  Renderer(World& world, IRenderDevice& device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // On by default. A headless run that only wants a screenshot draws once, at the end.
  void SetDrawEveryFrame(bool value) { drawEveryFrame = value; }
  // Gathers and draws the world as it is now.
  void DrawNow();

  // The light scenes without a Light get: from above, a little from the left and the front.
  [[nodiscard]] static DirectionalLighting DefaultLighting();
  static void Gather(World& world, RenderFrame& frame);

 private:
  World& world;
  IRenderDevice& device;
  RenderFrame frame;
  bool drawEveryFrame = true;
  PhaseHookId renderHook;
};

}  // namespace engine
