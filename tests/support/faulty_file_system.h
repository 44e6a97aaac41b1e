#pragma once

// Wraps a real file system and breaks it at a chosen mutating step, to prove that storage code
// survives errors and power loss at every point.

#include <functional>
#include <optional>

#include "engine/storage/file_system.h"

namespace support {

class FaultyFileSystem final : public engine::IFileSystem {
 public:
  // `inner` must outlive this object.
  explicit FaultyFileSystem(engine::IFileSystem& inner) : inner(inner) {}

  // Mutating step `step` (1-based, counted since construction) throws
  // engine::FileSystemError("Injected fault at step <step>") and changes nothing.
  void FailAtStep(int step) { failingStep = step; }
  // Power loss after `step`: later steps silently change nothing, except that the first later
  // WriteFile writes only the first half of its contents.
  void StopAfterStep(int step) { lastStep = step; }
  // Runs `action` once step `step` has run, as another process acting in between would.
  void AfterStep(int step, std::function<void()> action) {
    actionStep = step;
    afterStep = std::move(action);
  }
  // Mutating steps asked for so far, failed and skipped ones included.
  [[nodiscard]] int Steps() const { return steps; }

  [[nodiscard]] std::optional<std::string> ReadFile(const std::filesystem::path& path) override;
  void WriteFile(const std::filesystem::path& path, std::string_view contents) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& path) override;
  void SyncFolder(const std::filesystem::path& folder) override;
  void CreateFolders(const std::filesystem::path& folder) override;
  [[nodiscard]] bool Exists(const std::filesystem::path& path) override;
  [[nodiscard]] std::vector<std::string> ListFolder(const std::filesystem::path& folder) override;

 private:
  enum class Outcome { Run, Skip };

  // Counts the step; throws when it is the failing one.
  [[nodiscard]] Outcome BeginStep();
  void EndStep();

  engine::IFileSystem& inner;
  int steps = 0;
  std::optional<int> failingStep;
  std::optional<int> lastStep;
  bool tornWriteDone = false;
  std::optional<int> actionStep;
  std::function<void()> afterStep;
};

}  // namespace support
