#pragma once

#include <filesystem>
#include <string_view>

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
  [[nodiscard]] std::filesystem::path At(std::string_view name) const { return path / name; }
  // Writes a file inside the folder directly, not through the engine's file system, making
  // the folders on its way ("Scenes/Game.json").
  void Plant(std::string_view name, std::string_view contents) const;

 private:
  std::filesystem::path path;
};

}  // namespace support
