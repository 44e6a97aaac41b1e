#pragma once

// The world's cameras, lights and drawables, kept up to date by the components themselves as
// they are enabled and disabled, so that drawing a frame never walks the object trees.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class TrailRenderer;
class DrawList2D;
class Screen;

// Something that paints on the 2-D layer (a label, later the interface).
class IScreenDrawable {
 public:
  virtual ~IScreenDrawable() = default;
  // Lower first; equal orders paint in the order they were enabled.
  [[nodiscard]] virtual int SortingOrder() const { return 0; }
  virtual void Draw2D(DrawList2D& list, const Screen& screen) const = 0;
};

class RenderScene {
 public:
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(IScreenDrawable& drawable);
  void Remove(IScreenDrawable& drawable);
  // O(1) both ways: renderers come and go by the thousand when figures burst.
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(TrailRenderer& renderer);
  void Remove(TrailRenderer& renderer);

  // The enabled camera with the lowest depth; of equals, the one enabled first. Null if none.
  [[nodiscard]] Camera* DrawingCamera() const;
  // Likewise among the cameras that may be the main one (Camera::mainCamera): a camera that only
  // shows a passing screen, such as the splash, draws while it leads but never frames the game.
  [[nodiscard]] Camera* MainCamera() const;
  // The first light enabled, or null.
  [[nodiscard]] Light* MainLight() const { return lights.empty() ? nullptr : lights.front(); }
  [[nodiscard]] const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
  [[nodiscard]] const std::vector<TrailRenderer*>& TrailRenderers() const { return trailRenderers; }
  // In painting order.
  [[nodiscard]] std::vector<const IScreenDrawable*> ScreenDrawables() const;

 private:
  struct Drawable {
    IScreenDrawable* drawable;
    std::uint64_t sequence;
  };

  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<TrailRenderer*> trailRenderers;
  std::vector<Drawable> drawables;
  std::uint64_t nextSequence = 0;
};

}  // namespace engine
