/*
 * Turns configuration text into a JSON tree, then walks the whole tree to check each "$type"
 * against the names the caller allows and to strip it, so conversion sees the tree without them.
 * Bad syntax and refused names both leave as ConfigParseError.
 */
#include "configs/config_parser.h"

#include <algorithm>

#include <fmt/core.h>

namespace corvane {

namespace {

constexpr std::string_view kTypeMember = "$type";

void CheckTypeNames(nlohmann::json& node, std::span<const std::string> types) {
  if (node.is_array()) {
    for (nlohmann::json& element : node)
      CheckTypeNames(element, types);
    return;
  }
  if (!node.is_object()) return;
  if (const auto named = node.find(std::string(kTypeMember)); named != node.end()) {
    const bool known = named->is_string() && std::find(types.begin(), types.end(),
                                                       named->get<std::string>()) != types.end();
    if (!known) {
      throw ConfigParseError(
          fmt::format("\"$type\" {} is not a type of this configuration value", named->dump()));
    }
    // Erased before the loop below starts: erasing inside it would invalidate the iterator the
    // loop is standing on.
    node.erase(named);
  }
  for (auto& [key, member] : node.items())
    CheckTypeNames(member, types);
}

}  // namespace

nlohmann::json Parser::ParseDocument(std::string_view text,
                                     std::span<const std::string> types) const {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw ConfigParseError(error.what());
  }
  CheckTypeNames(document, types);
  return document;
}

}  // namespace corvane
