#pragma once

// A whole figure: its halves in child order, left halves at even positions and right halves at
// odd ones. Its behaviour comes with the gameplay; for now it carries the authored data.

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/figure.h"

namespace twindle {

class GatheredFigure : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  std::vector<engine::Ref<Figure>> figures;
};

}  // namespace twindle
