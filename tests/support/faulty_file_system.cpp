#include "support/faulty_file_system.h"

#include <string>

namespace support {

FaultyFileSystem::Outcome FaultyFileSystem::BeginStep() {
  ++steps;
  if (failingStep == steps) {
    throw engine::FileSystemError("Injected fault at step " + std::to_string(steps));
  }
  return lastStep && steps > *lastStep ? Outcome::Skip : Outcome::Run;
}

std::optional<std::string> FaultyFileSystem::ReadFile(const std::filesystem::path& path) {
  return inner.ReadFile(path);
}

void FaultyFileSystem::WriteFile(const std::filesystem::path& path, std::string_view contents) {
  if (BeginStep() == Outcome::Run) {
    inner.WriteFile(path, contents);
    return;
  }
  if (tornWriteDone) return;
  tornWriteDone = true;
  inner.WriteFile(path, contents.substr(0, contents.size() / 2));
}

void FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (BeginStep() == Outcome::Run) inner.Rename(from, to);
}

void FaultyFileSystem::Remove(const std::filesystem::path& path) {
  if (BeginStep() == Outcome::Run) inner.Remove(path);
}

void FaultyFileSystem::SyncFolder(const std::filesystem::path& folder) {
  if (BeginStep() == Outcome::Run) inner.SyncFolder(folder);
}

void FaultyFileSystem::CreateFolders(const std::filesystem::path& folder) {
  if (BeginStep() == Outcome::Run) inner.CreateFolders(folder);
}

bool FaultyFileSystem::Exists(const std::filesystem::path& path) {
  return inner.Exists(path);
}

std::vector<std::string> FaultyFileSystem::ListFolder(const std::filesystem::path& folder) {
  return inner.ListFolder(folder);
}

}  // namespace support
