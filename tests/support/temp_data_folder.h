#pragma once

#include <filesystem>

namespace support {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempDataFolder {
 public:
  TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
  ~TempDataFolder();

  [[nodiscard]] const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace support
