#pragma once

// Assets kept as files of their own kind (pictures, fonts, sounds) rather than JSON. Each kind
// names its extensions and builds itself from the file's bytes; Resources does the rest.

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

template <typename T>
concept FileAsset = requires(std::string bytes, std::string_view file) {
  { T::Extensions() } -> std::convertible_to<std::span<const std::string_view>>;
  { T::FromFile(std::move(bytes), file) } -> std::same_as<std::shared_ptr<const T>>;
};

// A process-wide number per loaded asset, so devices can cache what they made from it (a GPU
// texture, a decoded sound) without holding pointers that a new asset could reuse.
[[nodiscard]] std::uint64_t NextAssetId();

}  // namespace engine
