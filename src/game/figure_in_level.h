#pragma once

// One whole figure of a level: its template and its turn about the vertical axis.

#include <cstdint>

#include "engine/scene/field_visitor.h"

namespace twindle {

struct FigureInLevel {
  engine::TemplateRef GatheredFigure;
  std::int32_t Angle = 0;  // degrees

  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "GatheredFigure", GatheredFigure);
    engine::VisitField(visitor, "Angle", Angle);
  }
};

}  // namespace twindle
