#pragma once

// Checks the shipped level configurations against the areas: the matching report of every
// config to the area templates, then what would spoil play. A problem is one line of text.

#include <filesystem>
#include <string>
#include <vector>

namespace twindle {

struct LevelsValidation {
  // The matching report, colour tags and all.
  std::string report;
  std::vector<std::string> problems;
  std::size_t figures = 0;
  std::size_t areas = 0;
  std::size_t levels = 0;
};

// Reads "Resources/Configs" and "Resources/Levels" under `assetsDir`.
[[nodiscard]] LevelsValidation ValidateLevels(const std::filesystem::path& assetsDir);

}  // namespace twindle
