#pragma once

#include <cstdint>

#include "saves/save_component.h"
#include "saves/save_fields.h"

namespace twindle {

// The player's progress, under "LevelSave".
struct LevelSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"LevelSave"};

  // The current level number, from 1.
  std::int32_t Level = 1;

  void Visit(corvane::SaveFieldVisitor& visitor) {
    corvane::VisitSaveField(visitor, "Level", Level);
  }
};

}  // namespace twindle
