/*
 * Checks the settings the save module depends on, binds its services and arranges for a last save
 * at exit. FindModuleErrors reports missing or bad version and encryption assets; InstallBindings
 * loads the same assets again and uses them unchecked, so it needs those checks to have passed.
 * SavesInitializer then takes the bound scheduler and writer and adds the exit step.
 */
#include "saves/saves_installer.h"

#include <exception>
#include <utility>

#include "core/app_environment.h"
#include "di/command_binder.h"
#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/log/logged_call.h"
#include "engine/loop/wall_clock.h"
#include "engine/scene/world.h"
#include "saves/conflict_solving.h"
#include "saves/local_save_worker.h"
#include "saves/save_commands.h"
#include "saves/save_converter.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_holder.h"
#include "saves/save_injector.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"
#include "saves/save_pipeline.h"
#include "saves/save_scheduler.h"
#include "saves/save_writer.h"
#include "saves/saveables_registry.h"
#include "saves/saver.h"
#include "saves/serialization_version.h"

namespace corvane {

namespace {

// Creates the scheduler (which starts it) and lets a normal exit finish the saves under way.
class SavesInitializer final : public IModuleInitializer {
 public:
  void Inject(Injector& injector) override {
    scheduler = injector.Get<SaveScheduler>();
    writer = injector.Get<SaveWriter>();
    world = injector.Get<engine::World>();
    wallClock = injector.Get<engine::IWallClock>();
  }

  // The step holds the scheduler and writer weakly, so it does not prolong their lives, and does
  // nothing if either is gone. The clock is held strongly.
  void Prepare() override {
    // The engine's clock is bound without an owner, and outlives every exit step.
    AppEnvironment::Of(*world).AddExitStep(
        [scheduler = std::weak_ptr(scheduler), writer = std::weak_ptr(writer), clock = wallClock] {
          const auto lockedScheduler = scheduler.lock();
          const auto lockedWriter = writer.lock();
          if (!lockedScheduler || !lockedWriter) return;
          // A request of the last frame is built now, then everything under way is stored.
          lockedScheduler->CheckForSave();
          // Must come after CheckForSave, because FinishPending waits only for the saves under way
          // when it starts. The deadline is taken here, so time spent building the last save does
          // not shorten the wait.
          lockedWriter->FinishPending(clock->Now() + SavesInstaller::kExitWait);
        });
  }

 private:
  std::shared_ptr<SaveScheduler> scheduler;
  std::shared_ptr<SaveWriter> writer;
  std::shared_ptr<engine::World> world;
  std::shared_ptr<engine::IWallClock> wallClock;
};

}  // namespace

SavesInstaller::SavesInstaller(std::shared_ptr<const SaveComponentTypes> componentTypes)
    : componentTypes(std::move(componentTypes)) {}

std::shared_ptr<IModuleInitializer> SavesInstaller::LogicInitializer() {
  return std::make_shared<SavesInitializer>();
}

// Has to run before FindModuleErrors and InstallBindings, which use these pointers without a
// check.
void SavesInstaller::Inject(Injector& injector) {
  resources = injector.Get<engine::Resources>();
  wallClock = injector.Get<engine::IWallClock>();
}

// An empty list means no problem was found. A missing asset ends the checks early, since those
// after it read the asset; a missing version asset therefore hides encryption problems until it is
// added.
std::vector<ModuleVerificationResult> SavesInstaller::FindModuleErrors() {
  std::vector<ModuleVerificationResult> results;
  const auto versions = resources->Load<SerializationVersion>(SerializationVersion::kResourcePath);
  if (versions == nullptr) {
    results.push_back(ModuleVerificationResult::HasError(
        "Please, add SerializationVersion asset to Resources/Settings via Create menu "
        "(Corvane/Saves/Serialization Version)"));
    return results;
  }
  // Saver stamps new saves with currentVersion. With current 3 and minimum 5, a save written now
  // would already be below the minimum.
  if (versions->currentVersion < versions->minimumVersion) {
    results.push_back(
        ModuleVerificationResult::HasError("Current serialization version is less than minimum"));
  }
  // Not exclusive with the check above: current 0 and minimum 1 reports both errors.
  if (versions->currentVersion <= 0 || versions->minimumVersion <= 0) {
    results.push_back(ModuleVerificationResult::HasError(
        "Serialization version is less than or equal to 0. Please make sure version is positive "
        "number"));
  }
  // Without its key no save can be read or written: better no start than a new player who
  // is then saved over the stored one.
  const auto encryption =
      resources->Load<SaveEncryptionSettings>(SaveEncryptionSettings::kResourcePath);
  if (encryption == nullptr) {
    results.push_back(ModuleVerificationResult::HasError(
        "Please, add SaveEncryptionSettings asset to Resources/Settings with keyData (64 hex "
        "digits) and salt (16 hex digits)"));
    return results;
  }
  // Called only to see whether it throws; the parsed key is dropped and InstallBindings parses it
  // again. Exceptions other than std::invalid_argument pass through to the caller.
  try {
    (void)ParseKeyMaterial(*encryption);
  } catch (const std::invalid_argument& error) {
    results.push_back(ModuleVerificationResult::HasError(error.what()));
  }
  return results;
}

void SavesInstaller::InstallBindings() {
  InjectionBinder& injection = GetInjectionBinder();
  const auto versions = resources->Load<SerializationVersion>(SerializationVersion::kResourcePath);
  const auto encryption =
      resources->Load<SaveEncryptionSettings>(SaveEncryptionSettings::kResourcePath);

  // Kept under its concrete type because AutoRegisterSaves is called on it below; the binding
  // shares this same object.
  auto saveInjector = std::make_shared<SaveInjector>();
  injection.Bind<ISaveInjector>().ToValue(std::shared_ptr<ISaveInjector>(saveInjector));

  injection.Bind<ISaver>().To<Saver>().ToSingleton();
  injection.Bind<ISavePacker>().ToValue(
      std::shared_ptr<ISavePacker>(std::make_shared<SavePacker>(ParseKeyMaterial(*encryption))));
  // A local copy lets the lambda capture the clock itself instead of `this`, so the parser does
  // not depend on the installer staying alive.
  const std::shared_ptr<engine::IWallClock> clock = wallClock;
  injection.Bind<ISaveParser>().ToValue(std::shared_ptr<ISaveParser>(std::make_shared<SaveParser>(
      componentTypes, versions->currentVersion, [clock] { return ToDateTime(clock->UtcNow()); })));
  injection.Bind<IAutoConflictSolver>().To<AutoConflictSolver>().ToSingleton();
  injection.Bind<ISaveablesRegistry>().To<SaveablesRegistry>().ToSingleton();

  injection.Bind<SaveHolder>().ToSingleton();
  injection.Bind<SavePipeline>().ToSingleton();
  injection.Bind<SaveScheduler>().ToSingleton();
  injection.Bind<SaveWriter>().ToSingleton();
  injection.Bind<SaveRequested>().ToSingleton();
  injection.Bind<ChangeSaveBehaviour>().ToSingleton();
  // Binds a copy, so later changes to the loaded asset do not reach Saver, which reads
  // currentVersion from here for each save.
  injection.Bind<SerializationVersion>().ToValue(std::make_shared<SerializationVersion>(*versions));

  // Both names on the one file store; the two share its file and its write lock.
  injection.Bind<ISaveIoWorker>().To<LocalSaveWorker>().ToSingleton().ToName(SaveOrigin::Remote);
  injection.Bind<ISaveIoWorker>().To<LocalSaveWorker>().ToSingleton().ToName(SaveOrigin::Local);

  // Uses the same type list as the parser above, so reading a save and handing out its parts work
  // from one set of component types.
  saveInjector->AutoRegisterSaves(*componentTypes);

  auto converter = std::make_shared<SaveConverter>();
  // Built by hand because its constructor takes the minimum version from the asset.
  converter->AddConverter(std::make_shared<DropOlderSavesConverter>(versions->minimumVersion));
  injection.Bind<ISaveConverter>().ToValue(std::shared_ptr<ISaveConverter>(converter));

  GetCommandBinder().Bind<SaveReady>().To<WriteSaveCommand>().InSequence();
}

}  // namespace corvane
