#pragma once

// The owners of saved state. ISaveable<> is what the registry and the saver see; ISaveable<T>
// adds the one component type T that the owner turns its state into and rebuilds it from.

#include <memory>
#include <string>
#include <typeinfo>

#include "saves/class_name.h"
#include "saves/date_time.h"
#include "saves/save_component.h"

namespace corvane {

template <typename T = void>
class ISaveable;

// Owned through a shared pointer (the registry keeps weak ones).
template <>
class ISaveable<void> : public std::enable_shared_from_this<ISaveable<void>> {
 public:
  virtual ~ISaveable() = default;

  // Sets the owner up as for a brand-new player.
  virtual void PrepareInitial() = 0;
  // After every component of a loaded save has been applied. `timeSinceSave` is negative when
  // the clock was set back since the save.
  virtual void OnPostLoad(TimeSpan timeSinceSave, DateTime utcNow) = 0;
};

template <typename T>
class ISaveable : public ISaveable<void> {
  static_assert(SaveComponent<T>, "ISaveable<T>: T must be a save component");

 public:
  // A new component each time: it is converted on a worker thread while the owner goes on.
  [[nodiscard]] virtual T Serialize() = 0;
  virtual void Deserialize(const T& save, DateTime lastSaveTime) = 0;
};

// The owner as log lines name it: its class ("twindle::LevelProvider").
[[nodiscard]] inline std::string SaveableName(const ISaveable<>& saveable) {
  return ClassName(typeid(saveable));
}

}  // namespace corvane
