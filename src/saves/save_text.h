#pragma once

// Text in saves: UTF-8 repair for what is written, and the text form of a save (its JSON object
// as UTF-16 little-endian text, without IV), which is accepted on reading only.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace corvane {

[[nodiscard]] bool IsValidUtf8(std::string_view text);
// `text` with every byte that is not part of a valid UTF-8 sequence (overlong forms and
// surrogates included) replaced by U+FFFD.
[[nodiscard]] std::string RepairUtf8(std::string_view text);

// Throws SaveFormatError when two of `keys` (of one object) read the same once repaired, which
// would write a key twice.
void CheckKeysStayDistinct(const std::vector<std::string_view>& keys);

// The JSON object a UTF-16LE text holds; a leading byte-order mark is skipped. Throws
// SaveFormatError for an odd byte count, unpaired surrogates, text that is not one JSON object,
// a key twice in one object ("Duplicate header in save file" for the root's "header"), and the
// limits of save_bson.h.
[[nodiscard]] nlohmann::ordered_json ParseSaveText(std::span<const std::byte> raw);

// For messages: at most 64 characters of `text`, control characters escaped, quoted.
[[nodiscard]] std::string QuoteForLog(std::string_view text);

}  // namespace corvane
