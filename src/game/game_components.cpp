/*
 * Ties components to scene data by name. A Visit method passes fields to the visitor, each under a
 * string key, and RegisterGameComponents gives the shared registry a string name for each
 * component class. Keys and names are plain text, separate from the C++ identifiers, so renaming a
 * member or class does not change them, and changing a string breaks the match with data that uses
 * it.
 */
#include "game/game_components.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "game/coins_reward.h"
#include "game/cube.h"
#include "game/cubes_root.h"
#include "game/emoji_controller.h"
#include "game/figure.h"
#include "game/figures_controller.h"
#include "game/figures_match_score_effect.h"
#include "game/fps_counter.h"
#include "game/gathered_figure.h"
#include "game/phrase_setter.h"
#include "game/twindle_level.h"

namespace twindle {

void Cube::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "rb", rb);
  engine::VisitField(visitor, "cubeRenderer", cubeRenderer);
  engine::VisitField(visitor, "trailRenderer", trailRenderer);
  engine::VisitField(visitor, "disappearAnimation", disappearAnimation);
}

void Figure::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "boxColliders", boxColliders);
  engine::VisitField(visitor, "cubes", cubes);
  engine::VisitField(visitor, "cubesRoot", cubesRoot);
  engine::VisitField(visitor, "shakeAnimation", shakeAnimation);
  engine::VisitField(visitor, "floatAnimation", floatAnimation);
}

// The order of this list carries meaning: TwindleLevel::SplitFigure sends position 0 to the left
// column and position 1 to the right.
void GatheredFigure::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "figures", figures);
}

// layerMask filters the placement rays of GetWorldPosition; gatheredFigures is both the list dealt
// into the columns and the number of pairs MatchConditionObserver waits for.
void TwindleLevel::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "layerMask", layerMask);
  engine::VisitField(visitor, "gatheredFigures", gatheredFigures);
}

void TwindleCustomLevel::Visit(engine::FieldVisitor& visitor) {
  // This override replaces the base's, so without this call a custom level's layerMask and
  // gatheredFigures would never reach the visitor.
  TwindleLevel::Visit(visitor);
  engine::VisitField(visitor, "leftColumnSpawnPoints", leftColumnSpawnPoints);
  engine::VisitField(visitor, "rightColumnSpawnPoints", rightColumnSpawnPoints);
}

void FiguresController::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "figureLayer", figureLayer);
  engine::VisitField(visitor, "planeLayer", planeLayer);
}

// TwindleCustomLevel has its own entry although it derives from TwindleLevel, so that either can
// be asked for by name.
void RegisterGameComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<CoinsReward>("CoinsReward");
  registry.Register<Cube>("Cube");
  registry.Register<CubesRoot>("CubesRoot");
  registry.Register<EmojiController>("EmojiController");
  registry.Register<Figure>("Figure");
  registry.Register<FiguresController>("FiguresController");
  registry.Register<FiguresMatchScoreEffect>("FiguresMatchScoreEffect");
  registry.Register<FPSCounter>("FPSCounter");
  registry.Register<GatheredFigure>("GatheredFigure");
  registry.Register<PhraseSetter>("PhraseSetter");
  registry.Register<TwindleCustomLevel>("TwindleCustomLevel");
  registry.Register<TwindleLevel>("TwindleLevel");
}

}  // namespace twindle
