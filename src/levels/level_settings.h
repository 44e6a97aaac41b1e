#pragma once

#include "engine/scene/field_visitor.h"

namespace twindle {

// The level flow's delays, in seconds ("levels_settings").
struct LevelSettings {
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "LevelLoadingDelay", LevelLoadingDelay);
    engine::VisitField(visitor, "LevelEndDelay", LevelEndDelay);
    engine::VisitField(visitor, "LevelFailDelay", LevelFailDelay);
    engine::VisitField(visitor, "LevelCompleteDelay", LevelCompleteDelay);
  }

  float LevelLoadingDelay = 0.0f;
  // Read with the rest; no step of the flow waits on it.
  float LevelEndDelay = 0.0f;
  float LevelFailDelay = 0.0f;
  float LevelCompleteDelay = 0.0f;
};

}  // namespace twindle
