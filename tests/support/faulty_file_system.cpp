/*
 * Forwards to the wrapped file system, with each mutating call set between BeginStep and EndStep.
 * BeginStep counts the call and decides whether it throws, runs or is skipped; EndStep fires the
 * one-time action. Reads, existence checks and listings are not counted and still work after the
 * simulated power loss, so a test can look at what was left.
 */
#include "support/faulty_file_system.h"

#include <string>
#include <utility>

namespace support {

FaultyFileSystem::Outcome FaultyFileSystem::BeginStep() {
  ++steps;
  if (failingStep == steps) {
    throw engine::FileSystemError("Injected fault at step " + std::to_string(steps));
  }
  // With lastStep 3, step 3 still runs and step 4 is the first one skipped.
  return lastStep && steps > *lastStep ? Outcome::Skip : Outcome::Run;
}

void FaultyFileSystem::EndStep() {
  // A step that throws does not get here, so its action stays unused; a skipped step does run its
  // action.
  if (actionStep != steps || !afterStep) return;
  // Moved out first: the action may use this file system again.
  const std::function<void()> action = std::exchange(afterStep, nullptr);
  action();
}

std::optional<std::string> FaultyFileSystem::ReadFile(const std::filesystem::path& path) {
  return inner.ReadFile(path);
}

void FaultyFileSystem::WriteFile(const std::filesystem::path& path, std::string_view contents) {
  if (BeginStep() == Outcome::Run) {
    inner.WriteFile(path, contents);
  } else if (!tornWriteDone) {
    // Set before the write, so a second write is not torn even if this one throws. Eleven bytes
    // leave the first five.
    tornWriteDone = true;
    inner.WriteFile(path, contents.substr(0, contents.size() / 2));
  }
  EndStep();
}

void FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (BeginStep() == Outcome::Run) inner.Rename(from, to);
  EndStep();
}

void FaultyFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (BeginStep() == Outcome::Run) inner.Link(from, to);
  EndStep();
}

void FaultyFileSystem::Remove(const std::filesystem::path& path) {
  if (BeginStep() == Outcome::Run) inner.Remove(path);
  EndStep();
}

void FaultyFileSystem::SyncFolder(const std::filesystem::path& folder) {
  if (BeginStep() == Outcome::Run) inner.SyncFolder(folder);
  EndStep();
}

void FaultyFileSystem::CreateFolders(const std::filesystem::path& folder) {
  if (BeginStep() == Outcome::Run) inner.CreateFolders(folder);
  EndStep();
}

bool FaultyFileSystem::Exists(const std::filesystem::path& path) {
  return inner.Exists(path);
}

std::vector<std::string> FaultyFileSystem::ListFolder(const std::filesystem::path& folder) {
  return inner.ListFolder(folder);
}

}  // namespace support
