#pragma once

// Turns taps into selections and matches of halves: the first tapped half lifts, the second
// decides. Two halves match when they were cut from the same whole-figure copy. Only the halves
// inside a running match are locked; between a level's end and the next start nothing is picked.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "di/injectable.h"
#include "di/listener_id.h"
#include "di/signal_connection.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/sequence.h"

namespace corvane {
class GameSounds;
}

namespace twindle {

class AnimationsSettings;
class AreaSettings;
class Figure;
class FigureAnimation;
class IInputProvider;
class LevelEnded;
class LevelStarted;
class RightMatch;
class ScreenOutline;
class TwindleLevel;
class WrongMatch;

class FiguresController : public engine::Component, public corvane::IInjectable {
 public:
  void Inject(corvane::Injector& injector) override;
  void Visit(engine::FieldVisitor& visitor) override;

  // Screen pixels, origin bottom left.
  void TryGetFigure(const glm::vec2& screenPosition);

  // The half picked first and waiting for its partner; null when none is.
  [[nodiscard]] Figure* SelectedFigure() const;

  // The layers of the halves' colliders, and of the ground under the columns.
  engine::LayerMask figureLayer;
  engine::LayerMask planeLayer;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] engine::Camera* Camera();
  // The half of the collider nearest to the point among those within clickRadius; null when
  // none is near or the nearest belongs to no half.
  [[nodiscard]] Figure* NearestFigure(const glm::vec3& point);
  void SelectFigure(Figure& figure);
  void CheckMatch(Figure& second, Figure& first);
  void ShowRightMatch(Figure& second, Figure& first);
  void ShowWrongMatch(Figure& second, Figure& first);
  // Switches the half's colliders back on when the sequence completes, unless a match took it.
  static void EnableCollidersWhenDone(Figure& figure, engine::Sequence& sequence);

  std::shared_ptr<IInputProvider> inputProvider;
  std::shared_ptr<AnimationsSettings> animationsSettings;
  std::shared_ptr<AreaSettings> areaSettings;
  std::shared_ptr<RightMatch> rightMatch;
  std::shared_ptr<WrongMatch> wrongMatch;
  std::shared_ptr<ScreenOutline> screenOutline;
  std::shared_ptr<corvane::GameSounds> gameSounds;
  std::shared_ptr<FigureAnimation> figureAnimation;
  std::shared_ptr<LevelEnded> levelEnded;
  std::shared_ptr<LevelStarted> levelStarted;

  engine::Ref<engine::Camera> cam;
  engine::Ref<Figure> alreadySelectedFigure;
  engine::Ref<TwindleLevel> level;
  engine::Sequence sequence;
  corvane::ListenerId tapListener;
  bool listensToTaps = false;
  corvane::SignalConnection levelEndedConnection;
  corvane::SignalConnection levelStartedConnection;
  // Off from a level's end until the next level starts.
  bool selecting = true;
};

}  // namespace twindle
