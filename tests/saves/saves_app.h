#pragma once

// The application context with the save module as the game installs it, the test owners
// (created by their module's initializer, as owners are), and a start-up sequence of the save
// steps alone. Saves are in the harness's data folder; workers run when the test says.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/build_type.h"
#include "saves/save_component_types.h"
#include "saves/save_io.h"
#include "saves/test_owners.h"
#include "support/app/app_harness.h"

namespace saves_test {

// The save's bytes under the game's key.
[[nodiscard]] corvane::SaveBytes PackWithGameKey(const nlohmann::ordered_json& json);
// Any bytes encrypted as a save is, under the game's key.
[[nodiscard]] corvane::SaveBytes EncryptWithGameKey(std::string_view plain);
// A save's JSON object under the game's key; throws what unpacking throws.
[[nodiscard]] nlohmann::ordered_json UnpackWithGameKey(std::string_view raw);

class SavesApp {
 public:
  // Made, not started: plant files first.
  explicit SavesApp(
      corvane::BuildType buildType = corvane::BuildType::Release,
      std::shared_ptr<const corvane::SaveComponentTypes> types = TestComponentTypes());
  ~SavesApp();

  // The application root's first frame: the start-up sequence runs.
  void Start();
  void RunFrames(std::int64_t count) { harness.RunFrames(count); }
  // An owner asks for a save, and the frames and workers run until it is stored.
  void SaveNow();
  // As a normal exit does.
  void Exit();

  template <typename T>
  [[nodiscard]] std::shared_ptr<T> Get(const corvane::BindingKey& key = {}) {
    return binder->GetInstance<T>(key);
  }
  [[nodiscard]] OwnerJournal& Journal() { return *journal; }
  [[nodiscard]] std::filesystem::path At(std::string_view name) const {
    return harness.data.At(name);
  }
  void Plant(std::string_view name, std::string_view contents) const {
    harness.data.Plant(name, contents);
  }
  void Plant(std::string_view name, const corvane::SaveBytes& contents) const;
  // None when the file is missing.
  [[nodiscard]] std::optional<std::string> OnDisk(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> CorruptCopies() const;

  support::AppHarness harness;

 private:
  std::shared_ptr<OwnerJournal> journal = std::make_shared<OwnerJournal>();
  corvane::InjectionBinder* binder = nullptr;
};

}  // namespace saves_test
