#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses an asset file. Malformed JSON, or nesting deeper than a hand-written file needs, is an
// AssetError naming the file.
[[nodiscard]] nlohmann::json ParseJsonAsset(std::string_view text, std::string_view file);

}  // namespace engine
