#pragma once

// The level view on an area's root: the whole figures the level shows, cut into a left and a
// right column laid out across the camera's view when the level starts, and shrunk away when it
// fails.

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "di/injectable.h"
#include "di/signal_connection.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/figure.h"
#include "game/figure_in_level.h"

namespace engine {
class RandomStreams;
}

namespace twindle {

class AnimationsSettings;
class AreaSettings;
class GatheredFigure;
class ILevelViewProvider;
class LevelCompleting;
class LevelFailing;
class LevelStarted;

class TwindleLevel : public engine::Component, public corvane::IInjectable {
 public:
  void Visit(engine::FieldVisitor& visitor) override;
  void Inject(corvane::Injector& injector) override;

  // Creates, cuts, shuffles and places the halves. Throws LevelContentError, before anything is
  // made, for figures that do not cut into one half a column each.
  virtual void InstantiateFigures();

  // Where a viewport point lands on `layerMask`, half a unit up; (0, 0.5, 0) when it lands
  // nowhere.
  [[nodiscard]] glm::vec3 GetWorldPosition(float viewportX, float viewportY);
  [[nodiscard]] float LeftColumnX();
  [[nodiscard]] float RightColumnX();
  [[nodiscard]] float RowHeight();
  [[nodiscard]] float MinZ();
  [[nodiscard]] float MaxZ();
  // Index 0 the nearest row, 1 the farthest, the others the rows between, near to far.
  [[nodiscard]] float GetFigureZ(int index);

  engine::LayerMask layerMask;
  std::vector<FigureInLevel> gatheredFigures;
  int figuresCount = 0;
  // The halves, first halves left and second halves right, filled when the level starts. Weak
  // references: a half destroyed with its copy reads as null, never as a stale pointer.
  std::vector<engine::Ref<Figure>> leftColumn;
  std::vector<engine::Ref<Figure>> rightColumn;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Checks the figures, then makes each whole figure under the level and cuts it.
  void CreateFigures();
  void SplitFigure(const GatheredFigure& figure);
  // Moves halves so that no right half faces its partner, except the last when nothing else is
  // left for it.
  void Shuffle();
  void SetColumn(const std::vector<engine::Ref<Figure>>& column, float x);
  [[nodiscard]] std::optional<engine::Ref<Figure>> RandomElement(
      const std::vector<engine::Ref<Figure>>& list);
  // A random element other than `except` whenever the list holds another; moves `except` to the
  // end of the list.
  [[nodiscard]] std::optional<engine::Ref<Figure>> GetRandomElementExcept(
      const engine::Ref<Figure>& except, std::vector<engine::Ref<Figure>>& list);

 private:
  void OnLevelStarted();
  void OnLevelFailed();
  [[nodiscard]] engine::Camera* Camera();

  std::shared_ptr<ILevelViewProvider> levelViewProvider;
  std::shared_ptr<LevelCompleting> levelCompleting;
  std::shared_ptr<LevelStarted> levelStarted;
  std::shared_ptr<LevelFailing> levelFailing;
  std::shared_ptr<AreaSettings> areaSettings;
  std::shared_ptr<AnimationsSettings> animationsSettings;
  // Drawn through WorldRandomStreams' "layout" stream: one for the run, so that levels of one
  // size are not dealt alike and a restart deals anew.
  std::shared_ptr<engine::RandomStreams> randomStreams;
  engine::Ref<engine::Camera> cam;
  corvane::SignalConnection startedConnection;
  corvane::SignalConnection failingConnection;
};

// A level whose halves stand at authored points instead of the computed columns.
class TwindleCustomLevel : public TwindleLevel {
 public:
  void Visit(engine::FieldVisitor& visitor) override;
  // Creates and cuts the halves as the columns do, then puts them at the points, unshuffled.
  void InstantiateFigures() override;

  std::vector<glm::vec3> leftColumnSpawnPoints;
  std::vector<glm::vec3> rightColumnSpawnPoints;
};

}  // namespace twindle
