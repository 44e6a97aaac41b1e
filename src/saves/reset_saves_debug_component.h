#pragma once

// A debug control's way to start over: forget the key-value settings, the save, or both.

#include <memory>

#include "di/injectable.h"
#include "engine/scene/component.h"

namespace engine {
class Engine;
class IFileSystem;
class KeyValueStore;
class World;
}  // namespace engine

namespace corvane {

enum class QuitApplication { No, Yes };

class ResetSavesDebugComponent final : public engine::Component, public IInjectable {
 public:
  void Inject(Injector& injector) override;

  // Every key-value setting, then the save.
  void ResetAllSaves(QuitApplication quit);
  void ClearKeyValueSettings(QuitApplication quit);
  // "save.dat" and its ".bak", which would otherwise be loaded in its place.
  void ClearPersistentSaves(QuitApplication quit);
  void Quit();

 private:
  void QuitIf(QuitApplication quit);

  std::shared_ptr<engine::KeyValueStore> store;
  std::shared_ptr<engine::IFileSystem> files;
  std::shared_ptr<engine::Engine> engine;
  std::shared_ptr<engine::World> world;
};

}  // namespace corvane
