#pragma once

// Turns taps into selections and matches of halves. Its behaviour comes with the gameplay; for
// now it carries the authored data.

#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"

namespace twindle {

class FiguresController : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  // The layers of the halves' colliders, and of the ground under the columns.
  engine::LayerMask figureLayer;
  engine::LayerMask planeLayer;
};

}  // namespace twindle
