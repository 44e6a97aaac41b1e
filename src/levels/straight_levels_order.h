#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/field_visitor.h"

namespace engine {
class RandomStream;
}

namespace twindle {

// Which level id a level number plays, and whether it is a tutorial level.
struct LevelOrder {
  std::string LevelId;
  bool IsTutorial = false;
};

// The tutorial ids first, then the main list, then the main list repeated from a start entry
// (in turn, or at random), or its last entry for ever ("levels_order").
class StraightLevelsOrder {
 public:
  void Visit(engine::FieldVisitor& visitor) {
    engine::VisitField(visitor, "CyclingEnabled", CyclingEnabled);
    engine::VisitField(visitor, "CyclingStartNumber", CyclingStartNumber);
    engine::VisitField(visitor, "RandomEnabled", RandomEnabled);
    engine::VisitField(visitor, "RandomStartNumber", RandomStartNumber);
    engine::VisitField(visitor, "TutorialLevelsOrder", TutorialLevelsOrder);
    engine::VisitField(visitor, "MainLevelsOrder", MainLevelsOrder);
  }

  // Level numbers start at 1; a smaller one throws std::invalid_argument, and an order with no
  // ids at all std::out_of_range. A number once answered keeps its answer for the run, so a
  // random pick is drawn from `random` once per number.
  [[nodiscard]] LevelOrder GetLevelOrder(int levelNumber, engine::RandomStream& random) const;

  // What in the order cannot be played as configured, one line each; empty when all is well.
  // Such an order still answers: past the main list it plays the last valid entry.
  [[nodiscard]] std::vector<std::string> Problems() const;

  bool CyclingEnabled = false;
  int CyclingStartNumber = 1;
  bool RandomEnabled = false;
  int RandomStartNumber = 1;
  std::vector<std::string> TutorialLevelsOrder;
  std::vector<std::string> MainLevelsOrder;

 private:
  [[nodiscard]] LevelOrder Compute(int levelNumber, engine::RandomStream& random) const;
  [[nodiscard]] std::string AfterMainList(int index, engine::RandomStream& random) const;
  [[nodiscard]] bool StartsInMainList(int startNumber) const;

  // Filled as numbers are asked for; the configuration object is shared and read as const.
  mutable std::map<int, LevelOrder> cache;
};

}  // namespace twindle
