#pragma once

// The shapes the level flow reads its shipped entries in, for the checks and the benchmark of
// the configuration until the level flow's own classes replace them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/field_visitor.h"

namespace support {

struct ShippedLevel {
  std::string LevelId;
  std::string AreaId;
  std::int32_t CharactersAmount = 0;
  bool IsTutorial = false;
  std::int32_t TriesAmount = 0;
  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("LevelId", LevelId);
    visitor.Field("AreaId", AreaId);
    visitor.Field("CharactersAmount", CharactersAmount);
    visitor.Field("IsTutorial", IsTutorial);
    visitor.Field("TriesAmount", TriesAmount);
  }
};

struct ShippedOrder {
  bool CyclingEnabled = false;
  std::int32_t CyclingStartNumber = 1;
  bool RandomEnabled = false;
  std::int32_t RandomStartNumber = 1;
  std::vector<std::string> TutorialLevelsOrder;
  std::vector<std::string> MainLevelsOrder;
  void Visit(engine::FieldVisitor& visitor) {
    visitor.Field("CyclingEnabled", CyclingEnabled);
    visitor.Field("CyclingStartNumber", CyclingStartNumber);
    visitor.Field("RandomEnabled", RandomEnabled);
    visitor.Field("RandomStartNumber", RandomStartNumber);
    engine::VisitField(visitor, "TutorialLevelsOrder", TutorialLevelsOrder);
    engine::VisitField(visitor, "MainLevelsOrder", MainLevelsOrder);
  }
};

}  // namespace support
