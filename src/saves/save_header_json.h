#pragma once

// The "header" member of a save's JSON object: {"saveDate": <date-time>, "serializationVersion":
// <version>}. Converters may write the version as a decimal string ("8"); readers take both.

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "saves/serialization_header.h"

namespace corvane {

inline constexpr std::string_view kHeaderKey = "header";
inline constexpr std::string_view kSaveDateKey = "saveDate";
inline constexpr std::string_view kSerializationVersionKey = "serializationVersion";

[[nodiscard]] nlohmann::ordered_json HeaderJson(const SerializationHeader& header);

// The header's version: a 32-bit integer, or a decimal string of one. Throws SaveFormatError
// when the header is not an object, or the version is missing or not such a number.
[[nodiscard]] std::int32_t HeaderVersion(const nlohmann::ordered_json& header);

// Throws SaveFormatError as HeaderVersion does, and for a "saveDate" that is not a date-time.
// A missing "saveDate" is the minimum date-time.
[[nodiscard]] SerializationHeader ReadHeader(const nlohmann::ordered_json& header);

}  // namespace corvane
