#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/field_visitor.h"

namespace corvane {

// Flags: an installer names the kinds of build it belongs to.
enum class BuildType { Debug = 1, Release = 2, Any = 3 };

[[nodiscard]] constexpr bool Supports(BuildType supported, BuildType current) {
  return (static_cast<int>(supported) & static_cast<int>(current)) != 0;
}

[[nodiscard]] std::string_view BuildTypeName(BuildType type);
// "debug" or "release", as the command line spells them.
[[nodiscard]] std::optional<BuildType> ParseBuildType(std::string_view text);

}  // namespace corvane
