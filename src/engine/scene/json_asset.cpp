/*
 * Turns asset text into a JSON value and the parser's exceptions into an AssetError that names the
 * file. Both public functions share one template, which scans the raw text for depth before
 * nlohmann sees it. The plain variant sorts object keys, the ordered one keeps them as written.
 */
#include "engine/scene/json_asset.h"

#include <fmt/core.h>

#include "engine/scene/asset_error.h"
#include "engine/scene/json_field_reader.h"

namespace engine {

namespace {

constexpr int kMaxNesting = 64;

// Deep nesting would recurse deeply in every later walk over the value.
bool NestsTooDeep(std::string_view text) {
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
      // Level 64 still passes, the 65th open bracket does not.
      if (++depth > kMaxNesting) return true;
    } else if (character == ']' || character == '}') {
      --depth;
    }
  }
  return false;
}

// nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 11: ...":
// keep what is after its tag.
std::string Reason(const nlohmann::json::exception& error) {
  std::string_view text = error.what();
  if (const std::size_t tag = text.find("] "); tag != std::string_view::npos)
    text.remove_prefix(tag + 2);
  if (text.starts_with("parse error ")) text.remove_prefix(std::string_view("parse error ").size());
  return std::string(text);
}

template <typename Json>
Json Parse(std::string_view text, std::string_view file) {
  if (NestsTooDeep(text))
    throw AssetError(
        AssetMessage(file, "", fmt::format("nested deeper than {} levels", kMaxNesting)));
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    const std::string reason = Reason(error);
    const std::string_view separator = reason.starts_with("at ") ? " " : ": ";
    throw AssetError(AssetMessage(file, "", fmt::format("not valid JSON{}{}", separator, reason)));
  }
}

}  // namespace

nlohmann::json ParseJsonAsset(std::string_view text, std::string_view file) {
  return Parse<nlohmann::json>(text, file);
}

nlohmann::ordered_json ParseOrderedJsonAsset(std::string_view text, std::string_view file) {
  return Parse<nlohmann::ordered_json>(text, file);
}

}  // namespace engine
