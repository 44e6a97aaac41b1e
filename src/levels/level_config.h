#pragma once

#include <string>

#include "engine/scene/field_visitor.h"

namespace twindle {

// One level's content, as the configuration gives it. One object serves every level number
// that plays its id.
struct LevelConfig {
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "LevelId", LevelId);
    engine::VisitField(visitor, "AreaId", AreaId);
    engine::VisitField(visitor, "CharactersAmount", CharactersAmount);
    engine::VisitField(visitor, "IsTutorial", IsTutorial);
    engine::VisitField(visitor, "TriesAmount", TriesAmount);
  }

  std::string LevelId;
  std::string AreaId;
  int CharactersAmount = 1;
  // Set each time a level is built from it.
  bool IsTutorial = false;
  int TriesAmount = 0;
};

}  // namespace twindle
