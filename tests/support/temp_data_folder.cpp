/*
 * Makes a uniquely named folder on construction, lets tests plant files in it, and deletes the
 * tree on destruction.
 */
#include "support/temp_data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "support/text_file.h"

namespace support {

TempDataFolder::TempDataFolder() {
  // mkdtemp overwrites the six X characters in place, so this must be a writable string;
  // afterwards it holds the real path.
  std::string name = (std::filesystem::temp_directory_path() / "twindle-test-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "Cannot create " + name);
  }
  path = name;
}

void TempDataFolder::Plant(std::string_view name, std::string_view contents) const {
  std::filesystem::create_directories(At(name).parent_path());
  WriteTextFile(At(name), contents);
}

TempDataFolder::~TempDataFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace support
