/*
 * Reads and writes whole files in binary mode, so bytes and line endings pass unchanged; a failed
 * open throws nothing.
 */
#include "support/text_file.h"

#include <fstream>
#include <iterator>

namespace support {

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteTextFile(const std::filesystem::path& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace support
