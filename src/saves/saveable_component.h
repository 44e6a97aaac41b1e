#pragma once

// The base of every owner of saved state: the container fills it, it registers itself, and the
// owner asks for saves with ScheduleSave.
//
//   class LevelProvider final : public corvane::SaveableComponent<LevelSave> { ... };
//
// An owner with injection points of its own lists them in InjectOwner, and does what its
// PostConstruct would in OnInjected.

#include <memory>

#include "di/injectable.h"
#include "di/injector.h"
#include "engine/loop/wall_clock.h"
#include "saves/save_signals.h"
#include "saves/saveable.h"
#include "saves/saveables_registry.h"

namespace corvane {

template <typename T>
class SaveableComponent : public ISaveable<T>, public IInjectable {
 public:
  void Inject(Injector& injector) final {
    saveRequested = injector.Get<SaveRequested>();
    saveablesRegistry = injector.Get<ISaveablesRegistry>();
    wallClock = injector.Get<engine::IWallClock>();
    InjectOwner(injector);
  }
  // Registers the owner, once its injection points are filled.
  void PostConstruct() final {
    saveablesRegistry->Register(*this);
    OnInjected();
  }

  // The owner's starting state, with now as the time of the last save.
  void PrepareInitial() final {
    this->Deserialize(PrepareInitialSave(), ToDateTime(wallClock->UtcNow()));
  }
  // Nothing reads it.
  [[nodiscard]] virtual int LoadPriority() const { return 100; }
  void OnPostLoad(TimeSpan /*timeSinceSave*/, DateTime /*utcNow*/) override {}

 protected:
  // A new player's component.
  [[nodiscard]] virtual T PrepareInitialSave() { return T{}; }
  virtual void InjectOwner(Injector& /*injector*/) {}
  virtual void OnInjected() {}

  // Asks for a save; the scheduler decides when it is written.
  void ScheduleSave() { saveRequested->Dispatch(); }

  [[nodiscard]] const std::shared_ptr<SaveRequested>& GetSaveRequested() const {
    return saveRequested;
  }
  [[nodiscard]] const std::shared_ptr<ISaveablesRegistry>& GetSaveablesRegistry() const {
    return saveablesRegistry;
  }

 private:
  std::shared_ptr<SaveRequested> saveRequested;
  std::shared_ptr<ISaveablesRegistry> saveablesRegistry;
  std::shared_ptr<engine::IWallClock> wallClock;
};

}  // namespace corvane
