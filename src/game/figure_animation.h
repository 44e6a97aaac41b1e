#pragma once

// Builds the timed movements of a selection and a match out of the halves' own moves, with the
// feedback requests at their moments. Holds no state of its own.

#include <memory>

#include "engine/tween/sequence.h"

namespace corvane {
class GameSounds;
class Injector;
}  // namespace corvane

namespace twindle {

class AnimationsSettings;
class Figure;

class FigureAnimation {
 public:
  void Inject(corvane::Injector& injector);

  // The half's lift or drop, then the selection feedback.
  [[nodiscard]] engine::Sequence ChangeFigureState(Figure& figure);
  // Takes both halves for a match: neither can be picked or hit until it is released.
  void DisableFiguresBeforeMatchCheck(Figure& first, Figure& second);
  // Both shakes, a wait as long as second's shake, then the wrong-match feedback.
  void ShakeFigures(Figure& first, Figure& second, engine::Sequence& sequence);
  // Both drops together, then both halves selectable again. isUp turns false at once, but the
  // drops are built when the sequence reaches them, so that a lift earlier in it still plays.
  void PutDownFigures(Figure& first, Figure& second, engine::Sequence& sequence);
  // Both squeezes start.
  void ScaleFigures(Figure& first, Figure& second, engine::Sequence& sequence);
  // At the deepest point of the squeeze, first breaks apart, then second.
  void FallToPieces(Figure& first, Figure& second, float force, engine::Sequence& sequence);

 private:
  std::shared_ptr<corvane::GameSounds> gameSounds;
  std::shared_ptr<AnimationsSettings> animationsSettings;
};

}  // namespace twindle
