#pragma once

#include <cstdint>
#include <memory>

#include "di/injectable.h"
#include "saves/save_data.h"

namespace engine {
class IWallClock;
}  // namespace engine

namespace corvane {

class ISaveInjector;
class ISaveablesRegistry;
struct SerializationVersion;

class ISaver {
 public:
  virtual ~ISaver() = default;

  // Gives every owner its part of a loaded save (and then OnPostLoad), or its initial state for
  // a new player. An owner that cannot take its part does not stop the others: once all have
  // been tried, std::runtime_error ("Could not insert into <owners>") names those that failed.
  virtual void LoadFromSave(const SaveData& save) = 0;
  // A save of every owner's current state, numbered after the one built before. Throws what an
  // owner's part throws; then nothing is numbered.
  [[nodiscard]] virtual std::shared_ptr<const SaveData> CreateSave() = 0;
};

class Saver final : public ISaver, public IInjectable {
 public:
  void Inject(Injector& injector) override;

  void LoadFromSave(const SaveData& save) override;
  [[nodiscard]] std::shared_ptr<const SaveData> CreateSave() override;

 private:
  [[nodiscard]] DateTime UtcNow() const;
  void PrepareEveryInitial();

  std::shared_ptr<ISaveablesRegistry> saveablesRegistry;
  std::shared_ptr<ISaveInjector> saveInjector;
  std::shared_ptr<engine::IWallClock> wallClock;
  std::shared_ptr<SerializationVersion> versions;
  std::uint64_t builtSaves = 0;
};

}  // namespace corvane
