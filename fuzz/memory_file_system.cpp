/*
 * Backs the engine's file interface with one map from path to bytes, which every operation here
 * searches or changes. Paths are compared as given, with no normalising. A missing file is an
 * empty optional to the two readers and an exception to Rename and Link.
 */
#include "memory_file_system.h"

#include <algorithm>

namespace fuzz {

void MemoryFileSystem::Plant(const std::filesystem::path& path, std::string contents) {
  files.insert_or_assign(path, std::move(contents));
}

// Skips the size limit of ReadFile, so a target can inspect a file of any length.
std::optional<std::string> MemoryFileSystem::Contents(const std::filesystem::path& path) const {
  const auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> MemoryFileSystem::ReadFile(const std::filesystem::path& path) {
  const auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  // A file of exactly kMaxReadBytes still reads; one byte more throws.
  if (found->second.size() > kMaxReadBytes)
    throw engine::FileSystemError("Cannot read " + path.string() + ": too large");
  return found->second;
}

void MemoryFileSystem::WriteFile(const std::filesystem::path& path, std::string_view contents) {
  files.insert_or_assign(path, std::string(contents));
}

void MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto found = files.find(from);
  if (found == files.end())
    throw engine::FileSystemError("Cannot rename " + from.string() + ": no such file");
  // Taken out and erased before the insert, so renaming a path to itself keeps the file; an
  // existing target is replaced.
  std::string contents = std::move(found->second);
  files.erase(found);
  files.insert_or_assign(to, std::move(contents));
}

// A copy rather than a shared file: no fuzz target writes through both names.
void MemoryFileSystem::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto found = files.find(from);
  if (found == files.end())
    throw engine::FileSystemError("Cannot link " + from.string() + ": no such file");
  // Unlike Rename, never overwrites.
  if (files.contains(to))
    throw engine::FileSystemError("Cannot link " + to.string() + ": it exists");
  files.emplace(to, found->second);
}

// Removing a missing path does nothing.
void MemoryFileSystem::Remove(const std::filesystem::path& path) {
  files.erase(path);
}

void MemoryFileSystem::SyncFolder(const std::filesystem::path& /*folder*/) {}

void MemoryFileSystem::CreateFolders(const std::filesystem::path& /*folder*/) {}

bool MemoryFileSystem::Exists(const std::filesystem::path& path) {
  if (files.contains(path)) return true;
  // With only /data/settings.json stored, /data exists too, until that file is removed.
  return std::any_of(files.begin(), files.end(),
                     [&path](const auto& file) { return file.first.parent_path() == path; });
}

// Gives bare names of direct children; an unknown folder gives an empty list.
std::vector<std::string> MemoryFileSystem::ListFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& file : files) {
    if (file.first.parent_path() == folder) names.push_back(file.first.filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace fuzz
