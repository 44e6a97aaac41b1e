#pragma once

// A test aid (--save-soak N): an owner that asks for a save every frame, N times, from the
// moment the start has given it its part of the save. Crash tests kill the game while it saves
// and check every save it leaves. It logs the counter it loads.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/module_installer.h"
#include "core/routine_provider.h"
#include "saves/save_component.h"
#include "saves/save_fields.h"
#include "saves/saveable_component.h"

namespace engine {
class Engine;
}  // namespace engine

namespace corvane {

struct SaveSoakSave final : ISaveComponent {
  static constexpr SaveComponentAttribute kSaveComponent{"SaveSoak"};

  std::int64_t counter = 0;
  std::string note = "soak";
  DateTime lastSave = kMinDateTime;
  // The counters of the last saves, newest last.
  std::vector<std::int64_t> recent;

  void Visit(SaveFieldVisitor& visitor) {
    VisitSaveField(visitor, "counter", counter);
    VisitSaveField(visitor, "note", note);
    VisitSaveField(visitor, "lastSave", lastSave);
    VisitSaveField(visitor, "recent", recent);
  }
};

class SaveSoakOwner final : public SaveableComponent<SaveSoakSave> {
 public:
  static constexpr std::size_t kRecentKept = 8;

  [[nodiscard]] SaveSoakSave Serialize() override { return state; }
  void Deserialize(const SaveSoakSave& save, DateTime lastSaveTime) override;

  // Counts on and asks for a save, while saves are left.
  void Tick();
  void SetSaves(std::int64_t count) { savesLeft = count; }

 protected:
  void InjectOwner(Injector& injector) override;

 private:
  SaveSoakSave state;
  std::shared_ptr<engine::IWallClock> clock;
  std::shared_ptr<engine::Engine> engine;
  std::int64_t savesLeft = 0;
  bool loaded = false;
};

class SaveSoakInstaller final : public ModuleInstaller {
 public:
  explicit SaveSoakInstaller(std::int64_t saves) : saves(saves) {}

  [[nodiscard]] std::string Name() const override { return "Corvane.SaveSoak"; }
  [[nodiscard]] std::shared_ptr<IModuleInitializer> LogicInitializer() override;

 protected:
  void InstallBindings() override;

 private:
  std::int64_t saves;
};

}  // namespace corvane
