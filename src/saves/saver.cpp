/*
 * Moves state between the registered owners and a save. LoadFromSave hands a model's components to
 * the owners and CreateSave collects new ones from them, both in registry order. Loading tries
 * every owner and reports the failures at the end, while building stops at the first exception.
 * Inject must have run before either.
 */
#include "saves/saver.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/log/logged_call.h"
#include "engine/loop/wall_clock.h"
#include "saves/save_injector.h"
#include "saves/saveables_registry.h"
#include "saves/serialization_version.h"

namespace corvane {

namespace {

[[noreturn]] void ThrowCouldNotInsert(const std::vector<std::string>& owners) {
  std::string names;
  for (const std::string& owner : owners) {
    if (!names.empty()) names += ", ";
    names += owner;
  }
  throw std::runtime_error("Could not insert into " + names);
}

}  // namespace

void Saver::Inject(Injector& injector) {
  saveablesRegistry = injector.Get<ISaveablesRegistry>();
  saveInjector = injector.Get<ISaveInjector>();
  wallClock = injector.Get<engine::IWallClock>();
  versions = injector.Get<SerializationVersion>();
}

DateTime Saver::UtcNow() const {
  return ToDateTime(wallClock->UtcNow());
}

void Saver::LoadFromSave(const SaveData& save) {
  if (save.IsInitial()) {
    PrepareEveryInitial();
    return;
  }
  if (save.Result() == nullptr) throw std::invalid_argument("A save without a model was applied");
  const SaveModel& model = *save.Result();
  const DateTime lastSaveTime = model.Header().saveTimestamp;
  // These shared pointers keep the owners alive, so the raw pointers in `loaded` stay valid
  // through the second loop.
  const auto saveables = saveablesRegistry->Saveables();
  std::vector<std::string> failed;
  std::vector<ISaveable<>*> loaded;
  for (const auto& saveable : saveables) {
    bool inserted = false;
    try {
      inserted = saveInjector->TryInjectSaves(model.Components(), *saveable, lastSaveTime);
    } catch (...) {
      engine::log::Error("{}", engine::DescribeException(std::current_exception()));
    }
    if (inserted) {
      loaded.push_back(saveable.get());
    } else {
      failed.push_back(SaveableName(*saveable));
    }
  }
  const TimeSpan timeSinceSave = UtcNow() - lastSaveTime;
  // A second pass, so each OnPostLoad runs after all owners have been offered their parts. Owners
  // that failed are left out. All get the same timeSinceSave: saved at 10:00 and loaded at 12:30
  // gives two and a half hours.
  for (ISaveable<>* saveable : loaded) {
    engine::CallLogged("OnPostLoad of " + SaveableName(*saveable),
                       [&] { saveable->OnPostLoad(timeSinceSave, UtcNow()); });
  }
  // Thrown last, so the owners that did load are fully set up even when the caller sees an error.
  if (!failed.empty()) ThrowCouldNotInsert(failed);
}

// OnPostLoad is not called on this path, as no save was applied.
void Saver::PrepareEveryInitial() {
  std::vector<std::string> failed;
  for (const auto& saveable : saveablesRegistry->Saveables()) {
    try {
      saveable->PrepareInitial();
    } catch (...) {
      engine::log::Error("Error during preparing the initial state of {}: {}",
                         SaveableName(*saveable),
                         engine::DescribeException(std::current_exception()));
      failed.push_back(SaveableName(*saveable));
    }
  }
  if (!failed.empty()) ThrowCouldNotInsert(failed);
}

std::shared_ptr<const SaveData> Saver::CreateSave() {
  const SerializationHeader header(UtcNow(), versions->currentVersion);
  SaveComponents components;
  for (const auto& saveable : saveablesRegistry->Saveables()) {
    components.push_back(saveInjector->GetSave(*saveable));
  }
  auto model = std::make_shared<const SaveModel>(header, std::move(components));
  // The count goes up only after every GetSave has returned, so a failed build uses no number; the
  // first save is 1.
  return std::make_shared<const LocalSaveData>(std::move(model), ++builtSaves);
}

}  // namespace corvane
