#pragma once

// twindle-levels: generate the figures' and areas' templates and the level configurations from
// the authoring files, and validate the shipped content.

#include <filesystem>
#include <iosfwd>
#include <span>

namespace twindle {

inline constexpr int kLevelsToolProblems = 1;
inline constexpr int kLevelsToolUsage = 2;

// Writes, under `assetsDir`, "Resources/Levels/Figures/GatheredFigure_<name>.json" for every grid
// in "Authoring/figures", "Resources/Levels/Generated/Area_<n>.json" for every level of
// "Authoring/levels.txt", the "level_" configuration entries and the order's lists, and
// "Resources/Feedback/Emoji_<name>.json" for every grid in "Authoring/emojis"; files it no
// longer makes are removed. Throws FigureGridError or LevelListError.
void GenerateLevels(const std::filesystem::path& assetsDir, std::ostream& out);

// The exit code: 0, kLevelsToolProblems with each problem on its own line on `err`,
// kLevelsToolUsage for bad arguments.
[[nodiscard]] int RunLevelsTool(std::span<char*> arguments, std::ostream& out, std::ostream& err);

}  // namespace twindle
