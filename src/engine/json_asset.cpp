/*
 * Turns asset text into JSON in two steps, and both failures surface as AssetError carrying the
 * file name. A linear scan for nesting depth runs before the parser, so overly deep text is
 * refused before a value is built.
 */
#include "engine/json_asset.h"

#include <fmt/core.h>

#include "engine/asset_error.h"
#include "engine/json_field_reader.h"

namespace engine {

namespace {

constexpr int kMaxNesting = 64;

// Deep nesting would recurse deeply in every later walk over the value.
bool NestsTooDeep(std::string_view text) {
  // Counts open brackets: the 64th level passes and the 65th returns true. Unmatched closers can
  // push this below zero, but the parser rejects such text anyway.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char character : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (character == '\\') {
        escaped = true;
      } else if (character == '"') {
        inString = false;
      }
      continue;
    }
    if (character == '"') {
      inString = true;
    } else if (character == '[' || character == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (character == ']' || character == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

nlohmann::json ParseJsonAsset(std::string_view text, std::string_view file) {
  if (NestsTooDeep(text))
    throw AssetError(
        AssetMessage(file, "", fmt::format("nested deeper than {} levels", kMaxNesting)));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw AssetError(AssetMessage(file, "", fmt::format("not valid JSON ({})", error.what())));
  }
}

}  // namespace engine
