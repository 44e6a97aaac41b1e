#pragma once

// A save on its way between loading, conflict solving, applying and writing.

#include <cstdint>
#include <memory>
#include <utility>

#include "saves/save_model.h"
#include "saves/save_parsing_result.h"

namespace corvane {

class SaveData {
 public:
  virtual ~SaveData() = default;

  [[nodiscard]] virtual bool IsLocalSave() const { return false; }
  [[nodiscard]] virtual bool IsInitial() const { return false; }

  [[nodiscard]] const std::shared_ptr<const SaveModel>& Result() const { return result; }
  // The store had something that could not be read.
  [[nodiscard]] bool HasErrors() const { return hasErrors; }
  [[nodiscard]] bool IsEmpty() const { return result == nullptr || result->Components().empty(); }
  [[nodiscard]] bool SaveCameFromNewerBuild(std::int32_t currentVersion) const {
    return result != nullptr && result->CameFromNewBuild(currentVersion);
  }
  // Saves built by this run count 1, 2, 3...; the save left on disk is the highest written.
  // Saves read from a store have 0.
  [[nodiscard]] std::uint64_t BuildNumber() const { return buildNumber; }

 protected:
  explicit SaveData(const SaveParsingResult& parsed)
      : result(parsed.model), hasErrors(parsed.hasErrors) {}
  explicit SaveData(std::shared_ptr<const SaveModel> model, std::uint64_t buildNumber = 0)
      : result(std::move(model)), buildNumber(buildNumber) {}

 private:
  std::shared_ptr<const SaveModel> result;
  bool hasErrors = false;
  std::uint64_t buildNumber = 0;
};

// Read from, or built for, this device.
class LocalSaveData final : public SaveData {
 public:
  explicit LocalSaveData(const SaveParsingResult& parsed) : SaveData(parsed) {}
  LocalSaveData(std::shared_ptr<const SaveModel> model, std::uint64_t buildNumber)
      : SaveData(std::move(model), buildNumber) {}

  [[nodiscard]] bool IsLocalSave() const override { return true; }
};

// Read through the remote store.
class RemoteSaveData final : public SaveData {
 public:
  explicit RemoteSaveData(const SaveParsingResult& parsed) : SaveData(parsed) {}
  explicit RemoteSaveData(std::shared_ptr<const SaveModel> model) : SaveData(std::move(model)) {}
};

// A brand-new player: no model, no errors.
class InitialSaveData final : public SaveData {
 public:
  InitialSaveData() : SaveData(std::shared_ptr<const SaveModel>()) {}

  [[nodiscard]] bool IsInitial() const override { return true; }
};

}  // namespace corvane
