/*
 * Keeps lists of plain pointers to enabled components, which add and remove themselves. Cameras,
 * lights and screen drawables stay in the order they were enabled, because that order settles
 * ties. Mesh and trail renderers give up their order for constant-time removal, each remembering
 * its own index in sceneSlot.
 */
#include "engine/render/render_scene.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

// A linear search makes a repeated Add harmless: the item keeps its first place and is listed
// once.
template <typename T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <typename T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}

// Marks a renderer that is in no list; it must equal the initial value of sceneSlot.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

}  // namespace

void RenderScene::Add(Camera& camera) {
  AddOnce(cameras, camera);
}
void RenderScene::Remove(Camera& camera) {
  RemoveKeepingOrder(cameras, camera);
}
void RenderScene::Add(Light& light) {
  AddOnce(lights, light);
}
void RenderScene::Remove(Light& light) {
  RemoveKeepingOrder(lights, light);
}

void RenderScene::Add(IScreenDrawable& drawable) {
  const bool known =
      std::any_of(drawables.begin(), drawables.end(),
                  [&drawable](const Drawable& d) { return d.drawable == &drawable; });
  if (!known) drawables.push_back({&drawable, nextSequence++});
}

void RenderScene::Remove(IScreenDrawable& drawable) {
  std::erase_if(drawables, [&drawable](const Drawable& d) { return d.drawable == &drawable; });
}

void RenderScene::Add(MeshRenderer& renderer) {
  if (renderer.sceneSlot != kNoSlot) return;
  renderer.sceneSlot = meshRenderers.size();
  meshRenderers.push_back(&renderer);
}

// Fills the gap with the last renderer: removing B from [A, B, C, D] gives [A, D, C], and D's slot
// becomes 1. The removed renderer's slot is reset last, because it may itself be the last element
// and would otherwise get its old slot back.
void RenderScene::Remove(MeshRenderer& renderer) {
  if (renderer.sceneSlot == kNoSlot) return;
  MeshRenderer* last = meshRenderers.back();
  meshRenderers[renderer.sceneSlot] = last;
  last->sceneSlot = renderer.sceneSlot;
  meshRenderers.pop_back();
  renderer.sceneSlot = kNoSlot;
}

void RenderScene::Add(TrailRenderer& renderer) {
  if (renderer.sceneSlot != kNoSlot) return;
  renderer.sceneSlot = trailRenderers.size();
  trailRenderers.push_back(&renderer);
}

void RenderScene::Remove(TrailRenderer& renderer) {
  if (renderer.sceneSlot == kNoSlot) return;
  TrailRenderer* last = trailRenderers.back();
  trailRenderers[renderer.sceneSlot] = last;
  last->sceneSlot = renderer.sceneSlot;
  trailRenderers.pop_back();
  renderer.sceneSlot = kNoSlot;
}

Camera* RenderScene::DrawingCamera() const {
  Camera* drawing = nullptr;
  for (Camera* camera : cameras) {
    // The strict comparison leaves the earlier camera in place when depths are equal.
    if (drawing == nullptr || camera->depth < drawing->depth) drawing = camera;
  }
  return drawing;
}

Camera* RenderScene::MainCamera() const {
  Camera* main = nullptr;
  for (Camera* camera : cameras) {
    if (!camera->mainCamera) continue;
    if (main == nullptr || camera->depth < main->depth) main = camera;
  }
  return main;
}

// Sorts a copy, so the stored list keeps its enabling order; the stable sort carries that order
// over to drawables with equal sorting orders.
std::vector<const IScreenDrawable*> RenderScene::ScreenDrawables() const {
  std::vector<Drawable> ordered = drawables;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Drawable& a, const Drawable& b) {
    return a.drawable->SortingOrder() < b.drawable->SortingOrder();
  });
  std::vector<const IScreenDrawable*> result;
  result.reserve(ordered.size());
  for (const Drawable& entry : ordered)
    result.push_back(entry.drawable);
  return result;
}

}  // namespace engine
