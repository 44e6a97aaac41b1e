#pragma once

// Small persistent settings: strings, integers and floats by key, written to disk only on an
// explicit Save(), atomically. A corrupt file is kept aside and the store starts empty. A file
// that cannot be read (not a regular file, too large, no permission) stays where it is, the
// store starts empty and never saves over it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/file_system.h"

namespace engine {

class KeyValueStore {
 public:
  static constexpr std::string_view kFileName = "settings.json";

  // UTC now; it names the copies of corrupt files.
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;

  // Reads `folder`/settings.json now; `files` must outlive the store. A corrupt file is renamed
  // to settings.json.corrupt-<UTC yyyymmdd-hhmmss>, and only the newest three such copies are
  // kept. Without a clock, the system's.
  KeyValueStore(IFileSystem& files, std::filesystem::path folder, UtcClock utcNow = {});

  [[nodiscard]] bool Has(std::string_view key) const;
  // The stored value, or `fallback` when the key is missing or holds another type.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
  [[nodiscard]] double GetFloat(std::string_view key, double fallback = 0.0) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, double value);
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes every value. On failure logs the reason and returns false; the values stay in memory
  // for the next try. Always fails when the file could not be read at start. The previous file is
  // kept unless only the final folder sync failed, when the new file is already in place but may
  // not survive a power loss.
  bool Save();

  [[nodiscard]] const std::filesystem::path& FilePath() const { return filePath; }

 private:
  using Value = std::variant<std::string, std::int64_t, double>;

  void Load();
  void KeepCorruptFileAside(std::string_view reason);
  template <typename T>
  [[nodiscard]] const T* Find(std::string_view key) const;

  IFileSystem& files;
  std::filesystem::path filePath;
  UtcClock utcNow;
  bool fileUnreadable = false;
  std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine
