#pragma once

// The level view on an area's root: the whole figures the level shows and the layers its
// placement ray lands on. Its behaviour comes with the gameplay; for now it carries the authored
// data.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/figure.h"
#include "game/figure_in_level.h"

namespace twindle {

class TwindleLevel : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  engine::LayerMask layerMask;
  std::vector<FigureInLevel> gatheredFigures;
  // The halves, first halves left and second halves right, filled when the level starts. Weak
  // references: a half destroyed with its copy reads as null, never as a stale pointer.
  std::vector<engine::Ref<Figure>> leftColumn;
  std::vector<engine::Ref<Figure>> rightColumn;
};

// A level whose halves stand at authored points instead of the computed columns.
class TwindleCustomLevel : public TwindleLevel {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  std::vector<glm::vec3> leftColumnSpawnPoints;
  std::vector<glm::vec3> rightColumnSpawnPoints;
};

}  // namespace twindle
