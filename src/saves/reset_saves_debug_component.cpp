/*
 * Deletes stored player state on request and can then ask the engine to quit. Inject must run
 * first, since the other methods use the pointers it fills. The two Clear methods hand their quit
 * choice to QuitIf last, after the deletion.
 */
#include "saves/reset_saves_debug_component.h"

#include <filesystem>

#include "core/app_environment.h"
#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/world.h"
#include "engine/storage/file_system.h"
#include "engine/storage/key_value_store.h"
#include "saves/local_save_worker.h"
#include "saves/save_file.h"

namespace corvane {

void ResetSavesDebugComponent::Inject(Injector& injector) {
  store = injector.Get<engine::KeyValueStore>();
  files = injector.Get<engine::IFileSystem>();
  engine = injector.Get<engine::Engine>();
  world = injector.Get<engine::World>();
}

void ResetSavesDebugComponent::ResetAllSaves(QuitApplication quit) {
  // No here, so that the quit is requested once, after the save files have been dealt with as
  // well.
  ClearKeyValueSettings(QuitApplication::No);
  ClearPersistentSaves(quit);
}

void ResetSavesDebugComponent::ClearKeyValueSettings(QuitApplication quit) {
  store->DeleteAll();
  (void)store->Save();
  QuitIf(quit);
}

void ResetSavesDebugComponent::ClearPersistentSaves(QuitApplication quit) {
  const std::filesystem::path save =
      AppEnvironment::Of(*world).Setup().dataFolder / LocalSaveWorker::kFileName;
  std::filesystem::path backup = save;
  // `+=` extends the file name itself, where `/` would name a child of it.
  backup += SaveFile::kBackupSuffix;
  try {
    files->Remove(save);
    files->Remove(backup);
  } catch (const engine::FileSystemError& error) {
    engine::log::Error("The save could not be deleted: {}", error.what());
  }
  // Also reached after a logged file system error.
  QuitIf(quit);
}

void ResetSavesDebugComponent::Quit() {
  engine->RequestQuit();
}

void ResetSavesDebugComponent::QuitIf(QuitApplication quit) {
  if (quit == QuitApplication::Yes) Quit();
}

}  // namespace corvane
