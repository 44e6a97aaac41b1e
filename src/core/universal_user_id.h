#pragma once

// The player's universal user id: "u" and 20 Base64 characters made from a random version 4
// UUID, 21 characters in all.

#include <cstddef>
#include <span>
#include <string>

namespace corvane {

// `uuid` in RFC 4122 (network) byte order. The id encodes its first 15 bytes in the
// little-endian field order (time-low, time-mid and time-high reversed, the rest as they are).
[[nodiscard]] std::string FormatUniversalUserId(std::span<const std::byte, 16> uuid);

// A fresh id from 16 secure random bytes; throws std::runtime_error when none can be drawn.
[[nodiscard]] std::string NewUniversalUserId();

}  // namespace corvane
