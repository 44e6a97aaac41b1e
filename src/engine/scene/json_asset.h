#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses an asset file. Malformed JSON, numbers beyond a double, or nesting deeper than a
// hand-written file needs are an AssetError naming the file.
[[nodiscard]] nlohmann::json ParseJsonAsset(std::string_view text, std::string_view file);
[[nodiscard]] nlohmann::ordered_json ParseOrderedJsonAsset(std::string_view text,
                                                           std::string_view file);

}  // namespace engine
