#pragma once

// Where the level's columns and merge points stand, as fractions of the camera's view, and what a
// tap and a right match are worth. Loaded from "Settings/AreaSettingsData".

#include "core/inspector_settings.h"
#include "engine/scene/field_visitor.h"

namespace twindle {

struct AreaSettingsData {
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "xOffset", xOffset);
    engine::VisitField(visitor, "yOffset", yOffset);
    engine::VisitField(visitor, "yMergeOffset", yMergeOffset);
    engine::VisitField(visitor, "xMergeOffset", xMergeOffset);
    engine::VisitField(visitor, "clickRadius", clickRadius);
    engine::VisitField(visitor, "mergeReward", mergeReward);
  }

  // The left column's viewport x; the right column stands at 1 - xOffset.
  float xOffset = 0.0f;
  // The nearest row's viewport y; the farthest stands at 1 - yOffset.
  float yOffset = 0.0f;
  float yMergeOffset = 0.0f;
  float xMergeOffset = 0.0f;
  // World radius searched around a tap that hit no half.
  float clickRadius = 0.0f;
  // Coins per right match.
  int mergeReward = 0;
};

class AreaSettings final : public corvane::InspectorSettings<AreaSettingsData> {};

}  // namespace twindle
