#pragma once

// How halves move: the lift, the two merge legs, the squeeze, the break into cubes and the shrink
// of a failed level. Loaded from "Settings/AnimationsSettingsData".

#include "core/inspector_settings.h"
#include "engine/scene/field_visitor.h"
#include "engine/tween/ease.h"

namespace twindle {

struct AnimationsSettingsData {
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "moveUpTime", moveUpTime);
    engine::VisitField(visitor, "moveUpHeight", moveUpHeight);
    engine::VisitField(visitor, "moveUpEase", moveUpEase);
    engine::VisitField(visitor, "moveToCenterMergePointTime", moveToCenterMergePointTime);
    engine::VisitField(visitor, "moveToLeftAndRightMergePointsTime",
                       moveToLeftAndRightMergePointsTime);
    engine::VisitField(visitor, "forceToFallToPieces", forceToFallToPieces);
    engine::VisitField(visitor, "randomAngleInMergeStart", randomAngleInMergeStart);
    engine::VisitField(visitor, "upForceFallCoef", upForceFallCoef);
    engine::VisitField(visitor, "moveToCenterMergePointEase", moveToCenterMergePointEase);
    engine::VisitField(visitor, "moveToLeftAndRightMergePointsEase",
                       moveToLeftAndRightMergePointsEase);
    engine::VisitField(visitor, "mergePointHeight", mergePointHeight);
    engine::VisitField(visitor, "rightMergeFiguresScaleTime", rightMergeFiguresScaleTime);
    engine::VisitField(visitor, "disapearTime", disapearTime);
  }

  // Seconds and world units of a half's lift and drop.
  float moveUpTime = 0.0f;
  float moveUpHeight = 0.0f;
  engine::Ease moveUpEase = engine::Ease::Linear;
  float moveToCenterMergePointTime = 0.0f;
  float moveToLeftAndRightMergePointsTime = 0.0f;
  float forceToFallToPieces = 0.0f;
  // Degrees: the largest random tilt of each cube's impulse.
  float randomAngleInMergeStart = 0.0f;
  // The break-apart impulse's vertical factor.
  float upForceFallCoef = 2.0f;
  engine::Ease moveToCenterMergePointEase = engine::Ease::Linear;
  engine::Ease moveToLeftAndRightMergePointsEase = engine::Ease::Linear;
  float mergePointHeight = 0.0f;
  // Half the squeeze after a right match: the joined halves are at their flattest then.
  float rightMergeFiguresScaleTime = 0.0f;
  float disapearTime = 0.0f;
};

class AnimationsSettings final : public corvane::InspectorSettings<AnimationsSettingsData> {};

}  // namespace twindle
