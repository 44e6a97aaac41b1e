/*
 * Finds the half meant by a tap and plays what follows from it. A tap goes through TryGetFigure to
 * SelectFigure, which lifts a first half, drops it when it is tapped again, or hands a pair to
 * CheckMatch. The steps of a match are appended to the member sequence behind the second half's
 * lift, so the order of calls while building is the order in time. Level signals switch picking on
 * and off.
 */
#include "game/figures_controller.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <glm/geometric.hpp>

#include "di/injector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ray.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_engine.h"
#include "game/animations_settings.h"
#include "game/area_settings.h"
#include "game/figure.h"
#include "game/figure_animation.h"
#include "game/gathered_figure.h"
#include "game/match_signals.h"
#include "game/screen_outline.h"
#include "game/twindle_level.h"
#include "input/input_provider.h"
#include "levels/level_flow_signals.h"
#include "sound/game_sounds.h"

namespace twindle {

namespace {

constexpr float kRayLength = 100.0f;

template <typename T>
T* InSelfOrAncestor(engine::Object* object) {
  for (; object != nullptr; object = object->Parent()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

// A half on its way out with its object is no longer in play.
bool IsGoing(const Figure& figure) {
  // Destruction may be pending on a parent and not on the half itself, so the whole chain upwards
  // is checked.
  for (const engine::Object* object = &figure.GetObject(); object != nullptr;
       object = object->Parent()) {
    if (object->IsDestroyPending()) return true;
  }
  return false;
}

GatheredFigure* WholeFigureOf(const Figure& figure) {
  return InSelfOrAncestor<GatheredFigure>(figure.GetObject().Parent());
}

bool IsCorrectMatch(const Figure& first, const Figure& second) {
  const GatheredFigure* whole = WholeFigureOf(first);
  // Without the null check, two halves outside any whole figure would match, null being equal to
  // null.
  return whole != nullptr && whole == WholeFigureOf(second);
}

}  // namespace

void FiguresController::Inject(corvane::Injector& injector) {
  inputProvider = injector.Get<IInputProvider>();
  animationsSettings = injector.Get<AnimationsSettings>();
  areaSettings = injector.Get<AreaSettings>();
  rightMatch = injector.Get<RightMatch>();
  wrongMatch = injector.Get<WrongMatch>();
  screenOutline = injector.Get<ScreenOutline>();
  gameSounds = injector.Get<corvane::GameSounds>();
  figureAnimation = injector.Get<FigureAnimation>();
  levelEnded = injector.Get<LevelEnded>();
  levelStarted = injector.Get<LevelStarted>();
}

void FiguresController::Start() {
  cam = engine::Camera::Main(GetWorld());
  level = GetComponent<TwindleLevel>();
  if (inputProvider != nullptr) {
    tapListener =
        inputProvider->AddOnTap([this](const glm::vec2& position) { TryGetFigure(position); });
    listensToTaps = true;
  }
  if (levelEnded != nullptr) {
    levelEndedConnection = levelEnded->Connect([this] {
      // Forgotten with the level, so that the first tap of the next one is not paired with this
      // half. The running sequence is not stopped here.
      alreadySelectedFigure = {};
      selecting = false;
    });
  }
  if (levelStarted != nullptr)
    levelStartedConnection = levelStarted->Connect([this] { selecting = true; });
}

void FiguresController::OnDestroy() {
  // The callbacks registered in Start capture this, so they must be detached before the component
  // is gone.
  if (listensToTaps) inputProvider->RemoveOnTap(tapListener);
  listensToTaps = false;
  levelEndedConnection.Disconnect();
  levelStartedConnection.Disconnect();
}

Figure* FiguresController::SelectedFigure() const {
  Figure* selected = alreadySelectedFigure.Get();
  return selected != nullptr && !IsGoing(*selected) ? selected : nullptr;
}

engine::Camera* FiguresController::Camera() {
  if (!cam) cam = engine::Camera::Main(GetWorld());
  return cam.Get();
}

void FiguresController::TryGetFigure(const glm::vec2& screenPosition) {
  if (!selecting) return;
  engine::Camera* camera = Camera();
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
  const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
  // A hit on this layer settles the tap, even when the object belongs to no half; only a ray that
  // misses the layer goes on to the ground.
  if (const auto hit = physics.Raycast(ray, kRayLength, figureLayer)) {
    if (Figure* figure = InSelfOrAncestor<Figure>(hit->object.Get())) SelectFigure(*figure);
    return;
  }
  const auto ground = physics.Raycast(ray, kRayLength, planeLayer);
  if (!ground) return;
  // A tap beside every half does nothing; so does anything that goes wrong picking near one.
  try {
    if (Figure* figure = NearestFigure(ground->point)) SelectFigure(*figure);
  } catch (const std::exception&) {
  }
}

Figure* FiguresController::NearestFigure(const glm::vec3& point) {
  const float radius = areaSettings ? areaSettings->Get().clickRadius : 0.0f;
  engine::Object* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  // The search takes no layer mask, so colliders other than the halves' can be among the finds.
  // Distance is measured to an object's position, not to its surface: of finds at 0.8 and 0.5 the
  // second wins, and of two equal ones the first stays.
  for (const engine::Ref<engine::Object>& found :
       engine::PhysicsWorld::Of(GetWorld()).OverlapSphere(point, radius)) {
    engine::Object* object = found.Get();
    if (object == nullptr) continue;
    const float distance = glm::distance(object->GetTransform().Position(), point);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = object;
    }
  }
  return InSelfOrAncestor<Figure>(nearest);
}

void FiguresController::EnableCollidersWhenDone(Figure& figure, engine::Sequence& sequence) {
  figure.DisableColliders();
  // The check for a match is made when the move ends, so a half taken in the meantime keeps its
  // colliders off.
  sequence.OnComplete([half = engine::Ref<Figure>(figure)] {
    if (Figure* done = half.Get()) done->EnableColliders();
  });
}

void FiguresController::SelectFigure(Figure& figure) {
  if (figure.isInMergeProcess || IsGoing(figure)) return;
  Figure* selected = SelectedFigure();
  engine::Sequence move = figureAnimation->ChangeFigureState(figure);
  if (selected == &figure) {
    EnableCollidersWhenDone(figure, move);
    sequence = move;
    alreadySelectedFigure = {};
    return;
  }
  if (selected != nullptr) {
    figureAnimation->DisableFiguresBeforeMatchCheck(figure, *selected);
    // Stored before CheckMatch, which appends to this member; the other way round, the steps would
    // join an older sequence instead of following this lift.
    sequence = move;
    alreadySelectedFigure = {};
    CheckMatch(figure, *selected);
    return;
  }
  EnableCollidersWhenDone(figure, move);
  sequence = move;
  alreadySelectedFigure = figure;
}

void FiguresController::CheckMatch(Figure& second, Figure& first) {
  // Stopped while the second half is still due to lift. The end of that lift does not restart the
  // float, since both halves are already marked as in a match.
  second.StopFloat();
  first.StopFloat();
  if (IsCorrectMatch(second, first)) {
    ShowRightMatch(second, first);
  } else {
    ShowWrongMatch(second, first);
  }
}

void FiguresController::ShowRightMatch(Figure& second, Figure& first) {
  const TwindleLevel* view = level.Get();
  // Without a level view, or when second is not in the left column, first takes the left point.
  const bool secondStandsLeft =
      view != nullptr && std::find(view->leftColumn.begin(), view->leftColumn.end(),
                                   engine::Ref<Figure>(second)) != view->leftColumn.end();
  Figure& left = secondStandsLeft ? second : first;
  Figure& right = secondStandsLeft ? first : second;
  const AnimationsSettingsData& settings = animationsSettings->Get();
  const double apart = settings.moveToLeftAndRightMergePointsTime;
  // Append waits for what came before, and Join runs beside the step just appended. With 0.3 for
  // the way apart and 0.2 for the way together, the pair meets 0.5 after the lift, and the signal
  // goes out then.
  sequence.Append(engine::TweenPosition(left.GetObject(), screenOutline->GetLeftMergePoint(), apart)
                      .SetEase(settings.moveToLeftAndRightMergePointsEase));
  sequence.Join(engine::TweenPosition(right.GetObject(), screenOutline->GetRightMergePoint(), apart)
                    .SetEase(settings.moveToLeftAndRightMergePointsEase));
  const glm::vec3 center = screenOutline->GetCenterMergePoint();
  const double together = settings.moveToCenterMergePointTime;
  sequence.Append(engine::TweenPosition(left.GetObject(), center, together)
                      .SetEase(settings.moveToCenterMergePointEase));
  sequence.Join(engine::TweenPosition(right.GetObject(), center, together)
                    .SetEase(settings.moveToCenterMergePointEase));
  sequence.AppendCallback([signal = rightMatch, sounds = gameSounds] {
    signal->Dispatch();
    sounds->RightMerge();
  });
  // No release is appended on this path, so the halves are still marked as in a match when they
  // break.
  figureAnimation->ScaleFigures(second, first, sequence);
  figureAnimation->FallToPieces(second, first, settings.forceToFallToPieces, sequence);
}

void FiguresController::ShowWrongMatch(Figure& second, Figure& first) {
  engine::Sequence wrapper = engine::Tweens(GetWorld()).CreateSequence();
  wrapper.Append(sequence);
  sequence = wrapper;
  // In this order the wait is as long as the shake of first, the half picked earlier. With a lift
  // of 0.3, a shake of 0.5 and a drop of 0.3, the sound and the signal come at 0.8 and the release
  // at 1.1.
  figureAnimation->ShakeFigures(second, first, sequence);
  sequence.AppendCallback([signal = wrongMatch] { signal->Dispatch(); });
  figureAnimation->PutDownFigures(second, first, sequence);
}

}  // namespace twindle
