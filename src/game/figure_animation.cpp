/*
 * Appends the steps of a selection, a wrong match or a right match to a sequence. Waiting times
 * are read while the sequence is built, but the halves are shaken, dropped, squeezed or broken
 * only when their callbacks are reached. Those callbacks hold references and skip a half that is
 * gone by then. The lock set by DisableFiguresBeforeMatchCheck is lifted by the last step of
 * PutDownFigures.
 */
#include "game/figure_animation.h"

#include "di/injector.h"
#include "engine/scene/ref.h"
#include "game/animations_settings.h"
#include "game/figure.h"
#include "sound/game_sounds.h"

namespace twindle {

namespace {

// Replays the shake from where the half stands now: a restart would first put the half back
// where its first shake began.
void Shake(const engine::Ref<Figure>& half) {
  Figure* figure = half.Get();
  if (figure == nullptr) return;
  if (engine::TweenAnimation* shake = figure->shakeAnimation.Get()) {
    shake->Kill();
    shake->Restart();
  }
}

double ShakeDuration(const Figure& figure) {
  const engine::TweenAnimation* shake = figure.shakeAnimation.Get();
  return shake == nullptr ? 0.0 : shake->Duration();
}

void Release(const engine::Ref<Figure>& half) {
  Figure* figure = half.Get();
  if (figure == nullptr) return;
  // The flag goes first, because EnableColliders does nothing while it is set.
  figure->isInMergeProcess = false;
  figure->EnableColliders();
}

}  // namespace

void FigureAnimation::Inject(corvane::Injector& injector) {
  gameSounds = injector.Get<corvane::GameSounds>();
  animationsSettings = injector.Get<AnimationsSettings>();
}

engine::Sequence FigureAnimation::ChangeFigureState(Figure& figure) {
  engine::Sequence sequence = figure.ChangeState();
  sequence.AppendCallback([sounds = gameSounds] { sounds->SelectFigure(); });
  return sequence;
}

void FigureAnimation::DisableFiguresBeforeMatchCheck(Figure& first, Figure& second) {
  // The flag guards the collider switch: a lift that ends later may call EnableColliders on its
  // half, and the flag makes that call do nothing.
  first.isInMergeProcess = true;
  second.isInMergeProcess = true;
  first.DisableColliders();
  second.DisableColliders();
}

void FigureAnimation::ShakeFigures(Figure& first, Figure& second, engine::Sequence& sequence) {
  sequence.AppendCallback([half = engine::Ref<Figure>(first)] { Shake(half); });
  sequence.AppendCallback([half = engine::Ref<Figure>(second)] { Shake(half); });
  sequence.AppendInterval(ShakeDuration(second));
  sequence.AppendCallback([sounds = gameSounds] { sounds->WrongSelectedFigures(); });
}

void FigureAnimation::PutDownFigures(Figure& first, Figure& second, engine::Sequence& sequence) {
  // With isUp already false, a lift that ends earlier in the sequence does not start the float. It
  // also rules out ChangeState in the callback below, which would send the halves up again.
  first.isUp = false;
  second.isUp = false;
  sequence.AppendCallback(
      [firstHalf = engine::Ref<Figure>(first), secondHalf = engine::Ref<Figure>(second)] {
        if (Figure* figure = firstHalf.Get()) static_cast<void>(figure->MoveToState(false));
        if (Figure* figure = secondHalf.Get()) static_cast<void>(figure->MoveToState(false));
      });
  // The drops run outside this sequence, so an interval of the same length holds the release back
  // until they end.
  sequence.AppendInterval(animationsSettings->Get().moveUpTime);
  sequence.AppendCallback(
      [firstHalf = engine::Ref<Figure>(first), secondHalf = engine::Ref<Figure>(second)] {
        Release(firstHalf);
        Release(secondHalf);
      });
}

void FigureAnimation::ScaleFigures(Figure& first, Figure& second, engine::Sequence& sequence) {
  sequence.AppendCallback([half = engine::Ref<Figure>(first)] {
    if (Figure* figure = half.Get()) figure->ScaleFigure();
  });
  sequence.AppendCallback([half = engine::Ref<Figure>(second)] {
    if (Figure* figure = half.Get()) figure->ScaleFigure();
  });
}

void FigureAnimation::FallToPieces(Figure& first, Figure& second, float force,
                                   engine::Sequence& sequence) {
  // One loop of the two-loop squeeze: at a scale time of 0.2 the squeeze lasts 0.4 and the halves
  // break at 0.2. ScaleFigures adds no time of its own, so the count starts with the squeeze.
  sequence.AppendInterval(animationsSettings->Get().rightMergeFiguresScaleTime);
  sequence.AppendCallback([half = engine::Ref<Figure>(first), force] {
    if (Figure* figure = half.Get()) figure->FallToPieces(force);
  });
  sequence.AppendCallback([half = engine::Ref<Figure>(second), force] {
    if (Figure* figure = half.Get()) figure->FallToPieces(force);
  });
}

}  // namespace twindle
