#include "engine/render/renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

void GatherCamera(const Camera* camera, RenderFrame& frame) {
  frame.hasCamera = camera != nullptr;
  if (camera == nullptr) return;
  frame.viewProjection = camera->ViewProjectionMatrix();
  frame.cameraPosition = camera->GetObject().GetTransform().Position();
  frame.backgroundTop = camera->backgroundTop;
  frame.backgroundBottom = camera->backgroundBottom;
}

void GatherCubes(const RenderScene& scene, RenderFrame& frame) {
  if (!frame.hasCamera) return;
  for (const MeshRenderer* renderer : scene.MeshRenderers()) {
    CubeInstance instance{renderer->GetObject().GetTransform().LocalToWorld(), renderer->Color()};
    if (instance.color.a <= 0.0f) continue;
    (instance.color.a < 1.0f ? frame.transparentCubes : frame.opaqueCubes).push_back(instance);
  }
  const glm::vec3 eye = frame.cameraPosition;
  std::stable_sort(frame.transparentCubes.begin(), frame.transparentCubes.end(),
                   [eye](const CubeInstance& a, const CubeInstance& b) {
                     const auto distance = [eye](const CubeInstance& cube) {
                       const glm::vec3 offset = glm::vec3(cube.model[3]) - eye;
                       return glm::dot(offset, offset);
                     };
                     return distance(a) > distance(b);
                   });
}

}  // namespace

Renderer::Renderer(World& world, IRenderDevice& device) : world(world), device(device) {
  renderHook = world.GetEngine().AddPhaseHook(FramePhase::Render, [this] {
    if (drawEveryFrame) DrawNow();
  });
}

Renderer::~Renderer() {
  world.GetEngine().RemovePhaseHook(renderHook);
}

void Renderer::DrawNow() {
  Gather(world, frame);
  device.Draw(frame);
}

DirectionalLighting Renderer::DefaultLighting() {
  DirectionalLighting lighting;
  lighting.direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
  return lighting;
}

void Renderer::Gather(World& world, RenderFrame& frame) {
  frame.Clear();
  const Screen& screen = world.GetEngine().GetScreen();
  frame.width = screen.Width();
  frame.height = screen.Height();
  RenderScene& scene = world.Service<RenderScene>();
  GatherCamera(scene.MainCamera(), frame);
  const Light* light = scene.MainLight();
  frame.light = light != nullptr ? light->Lighting() : DefaultLighting();
  GatherCubes(scene, frame);
  for (const IScreenDrawable* drawable : scene.ScreenDrawables())
    drawable->Draw2D(frame.overlay, screen);
}

}  // namespace engine
