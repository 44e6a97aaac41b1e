#pragma once

// Plain file access for tests that set up or inspect files behind the engine's back.

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// The whole file, or empty when it cannot be read.
[[nodiscard]] std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace support
