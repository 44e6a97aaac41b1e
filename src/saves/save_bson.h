#pragma once

// The save's JSON object as one BSON document (libbson) and back: integers as int32 when they
// fit and int64 otherwise, doubles, UTF-8 strings, booleans, null, arrays, embedded documents,
// and tagged date-times (date_time_json.h) as BSON UTC date-times (type 0x09).

#include <cstddef>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace corvane {

// Deeper nesting, or more members in one document, than any save of this game has. They keep
// a crafted file from exhausting the stack or the time of the reader.
inline constexpr int kMaxSaveDepth = 64;
inline constexpr std::size_t kMaxSaveMembers = 4096;
inline constexpr std::size_t kMaxSaveValues = 1'000'000;

// Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes, so that what
// was written can always be read. Throws SaveFormatError for a root that is not an object, a
// key with a NUL, an unsigned number past int64, a malformed tagged date-time or nesting past
// kMaxSaveDepth.
[[nodiscard]] std::vector<std::byte> WriteBsonDocument(const nlohmann::ordered_json& object);

// Exactly one document, nothing after it. Throws SaveFormatError for malformed BSON, invalid
// UTF-8, value types saves do not use, a key twice in one document ("Duplicate header in save
// file" for the root's "header"), a document that would read as a tagged date-time, and the
// limits above.
[[nodiscard]] nlohmann::ordered_json ReadBsonDocument(std::span<const std::byte> bytes);

}  // namespace corvane
