/*
 * Turns build kinds into display names, and command-line words into build kinds.
 */
#include "core/build_type.h"

namespace corvane {

std::string_view BuildTypeName(BuildType type) {
  switch (type) {
    case BuildType::Debug: return "Debug";
    case BuildType::Release: return "Release";
    case BuildType::Any: return "Any";
  }
  return "Unknown";
}

std::optional<BuildType> ParseBuildType(std::string_view text) {
  // The match is case-sensitive: "Debug", as BuildTypeName prints it, gives nullopt.
  if (text == "debug") return BuildType::Debug;
  if (text == "release") return BuildType::Release;
  return std::nullopt;
}

}  // namespace corvane
