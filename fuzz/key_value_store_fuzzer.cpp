// libFuzzer target over the key-value store's reader. The input is settings.json as the store
// finds it in its data folder, here one in memory. Whatever the store keeps of it, a save must
// write a file that reads back as the same values: that file, read and saved once more, comes
// out byte for byte the same, and is never taken for a corrupt one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/storage/key_value_store.h"
#include "fuzz_support.h"
#include "memory_file_system.h"

namespace {

const std::filesystem::path kFolder = "/data";

// Corrupt copies are named by the time; a fixed one keeps runs repeatable.
std::chrono::system_clock::time_point FixedUtcNow() {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
}

std::string SavedText(fuzz::MemoryFileSystem& files, engine::KeyValueStore& store) {
  if (!store.Save()) fuzz::Fail("Save failed on a file system that cannot fail");
  const std::optional<std::string> text = files.Contents(store.FilePath());
  if (!text) fuzz::Fail("Save reported success but wrote no settings file");
  return *text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Every corrupt input logs a warning: the console would cost more than the reading.
  engine::log::Configure({.console = false});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFileSystem files;
  files.Plant(kFolder / engine::KeyValueStore::kFileName, std::string(fuzz::AsText(data, size)));
  engine::KeyValueStore first(files, kFolder, FixedUtcNow);
  (void)first.GetString("name");
  (void)first.GetInt("level");
  (void)first.GetFloat("volume");
  const std::string saved = SavedText(files, first);

  const std::size_t filesBefore = files.FileCount();
  engine::KeyValueStore second(files, kFolder, FixedUtcNow);
  if (files.FileCount() != filesBefore) fuzz::Fail("the store took its own file for corrupt");
  if (SavedText(files, second) != saved) fuzz::Fail("saved values did not read back the same");
  return 0;
}
