#pragma once

#include <string>

#include "saves/save_component.h"
#include "saves/save_fields.h"

namespace twindle {

// The user's own data, under "User".
struct UserSave final : corvane::ISaveComponent {
  static constexpr corvane::SaveComponentAttribute kSaveComponent{"User"};

  std::string Name;

  void Visit(corvane::SaveFieldVisitor& visitor) { corvane::VisitSaveField(visitor, "Name", Name); }
};

}  // namespace twindle
