/*
 * Keeps the player's name in memory and copies it to and from its save record.
 */
#include "levels/user_data_provider.h"

#include "engine/log/log.h"

namespace twindle {

bool UserDataProvider::TrySetName(std::string_view newName) {
  if (newName.empty() || newName == name) return false;
  name = std::string(newName);
  engine::log::Info("Name changed to: <color=yellow>{}</color>", name);
  ScheduleSave();
  return true;
}

UserSave UserDataProvider::Serialize() {
  UserSave save;
  save.Name = name;
  return save;
}

void UserDataProvider::Deserialize(const UserSave& save, corvane::DateTime /*lastSaveTime*/) {
  // Assigned directly rather than through TrySetName, so loading schedules no save and an empty
  // saved name is kept.
  name = save.Name;
}

UserSave UserDataProvider::PrepareInitialSave() {
  UserSave save;
  save.Name = std::string(kDefaultName);
  return save;
}

}  // namespace twindle
