/*
 * Turns the world's current state into a RenderFrame and passes it to the device. Gather empties
 * the reused frame, then fills in the screen size, camera, light, cubes and 2-D layer. The camera
 * has to come before the cubes, which are skipped without one and sorted by distance from it.
 * Trails become stretched cubes and share the mesh renderers' path.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Without a camera only the flag is written; the other camera fields keep what the frame already
// held.
void GatherCamera(const Camera* camera, RenderFrame& frame) {
  frame.hasCamera = camera != nullptr;
  if (camera == nullptr) return;
  frame.viewProjection = camera->ViewProjectionMatrix();
  frame.cameraPosition = camera->GetObject().GetTransform().Position();
  frame.backgroundTop = camera->backgroundTop;
  frame.backgroundBottom = camera->backgroundBottom;
}

// Alpha picks the list: 0 or less is dropped, 0.5 is transparent, 1 is opaque.
void AddCube(const CubeInstance& instance, RenderFrame& frame) {
  if (instance.color.a <= 0.0f) return;
  (instance.color.a < 1.0f ? frame.transparentCubes : frame.opaqueCubes).push_back(instance);
}

// A segment of a ribbon is a thin box from one point to the next, so trails need nothing from a
// device that cubes do not.
glm::mat4 SegmentModel(const glm::vec3& from, const glm::vec3& to, float width) {
  const glm::vec3 along = to - from;
  const float length = glm::length(along);
  // Needs two distinct points, since a zero length would divide by zero; GatherTrail skips such
  // pairs.
  const glm::vec3 x = along / length;
  // The cross product vanishes when both vectors are parallel, so a nearly vertical segment uses
  // the x axis as its helper.
  const glm::vec3 helper = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 z = glm::normalize(glm::cross(x, helper));
  const glm::vec3 y = glm::cross(z, x);
  glm::mat4 model(1.0f);
  // The columns stretch a unit cube along the segment. From (0, 0, 0) to (4, 0, 0) at width 0.5
  // they are (4, 0, 0), (0, 0.5, 0) and (0, 0, 0.5), centred at (2, 0, 0).
  model[0] = glm::vec4(x * length, 0.0f);
  model[1] = glm::vec4(y * width, 0.0f);
  model[2] = glm::vec4(z * width, 0.0f);
  model[3] = glm::vec4((from + to) * 0.5f, 1.0f);
  return model;
}

void GatherTrail(const TrailRenderer& trail, double now, RenderFrame& frame) {
  const std::vector<TrailRenderer::Point>& points = trail.Points();
  for (std::size_t index = 1; index < points.size(); ++index) {
    const TrailRenderer::Point& older = points[index - 1];
    const TrailRenderer::Point& newer = points[index];
    if (glm::distance(older.position, newer.position) <= 0.0f) continue;
    // One age serves the whole segment, taken at the midpoint in time: points from 9.0 and 9.2
    // seen at 10.0 give 0.9.
    const double age = now - (older.time + newer.time) * 0.5;
    const float width = trail.WidthAt(age);
    if (width <= 0.0f) continue;
    AddCube({SegmentModel(older.position, newer.position, width), trail.ColorAt(age)}, frame);
  }
}

void GatherCubes(const RenderScene& scene, double now, RenderFrame& frame) {
  if (!frame.hasCamera) return;
  for (const MeshRenderer* renderer : scene.MeshRenderers()) {
    AddCube({renderer->GetObject().GetTransform().LocalToWorld(), renderer->Color()}, frame);
  }
  for (const TrailRenderer* trail : scene.TrailRenderers())
    GatherTrail(*trail, now, frame);
  const glm::vec3 eye = frame.cameraPosition;
  // Squared distances order the same as real ones and save a root: cubes 3 and 5 units away
  // compare as 9 and 25, so the farther is drawn first. Equal distances keep their gathering
  // order.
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
  // The hook captures this, so the destructor must remove it before the renderer goes away.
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
  GatherCamera(scene.DrawingCamera(), frame);
  const Light* light = scene.MainLight();
  // Lighting is set whether or not there is a camera.
  frame.light = light != nullptr ? light->Lighting() : DefaultLighting();
  GatherCubes(scene, world.GetTime().time, frame);
  for (const IScreenDrawable* drawable : scene.ScreenDrawables())
    drawable->Draw2D(frame.overlay, screen);
}

}  // namespace engine
