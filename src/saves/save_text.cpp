/*
 * Turns the bytes of a text save into a JSON object, and repairs, checks or quotes strings that
 * may not be valid UTF-8. ParseSaveText converts the bytes with Utf16LeToUtf8, then gives the text
 * to the JSON library with a fresh ParseGuard, which can stop the parse by throwing. IsValidUtf8
 * and RepairUtf8 both step through text with SequenceLength, so they agree on what is valid.
 * CheckKeysStayDistinct and QuoteForLog build on the repair.
 */
#include "saves/save_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "saves/save_bson.h"
#include "saves/save_format_error.h"

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kTextHeaderKey = "header";

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
[[nodiscard]] std::size_t SequenceLength(std::string_view text) {
  // Needs non-empty text; both callers loop only while some is left.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t point = 0;
  // The lowest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes to
  // 0, which is below 0x80, so the last check refuses it.
  std::uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; the loop below relies on these bytes
  // being there.
  if (text.size() < length) return 0;
  for (std::size_t index = 1; index < length; ++index) {
    const auto next = static_cast<unsigned char>(text[index]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    point = (point << 6) | (next & 0x3F);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// Does not check `point`: the caller must already have ruled out surrogates and values above
// 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

[[nodiscard]] std::string Utf16LeToUtf8(std::span<const std::byte> raw) {
  if (raw.size() % 2 != 0) {
    throw SaveFormatError("Save text has an odd number of bytes, so it is not UTF-16");
  }
  std::string text;
  text.reserve(raw.size());
  const auto unit = [&raw](std::size_t index) {
    return static_cast<std::uint32_t>(raw[2 * index]) |
           (static_cast<std::uint32_t>(raw[2 * index + 1]) << 8);
  };
  const std::size_t units = raw.size() / 2;
  // Only a mark at the very start is skipped; a later 0xFEFF is kept as text.
  std::size_t index = units > 0 && unit(0) == 0xFEFF ? 1 : 0;
  for (; index < units; ++index) {
    const std::uint32_t first = unit(index);
    // The low half of a good pair is consumed together with its high half below, so one met here
    // has no partner.
    if (first >= 0xDC00 && first <= 0xDFFF) {
      throw SaveFormatError("Save text has an unpaired UTF-16 surrogate");
    }
    if (first < 0xD800 || first > 0xDBFF) {
      AppendUtf8(text, first);
      continue;
    }
    // At the end of the text 0 stands in for the second unit and fails the range check, so a lone
    // high half is refused too.
    const std::uint32_t second = index + 1 < units ? unit(index + 1) : 0;
    if (second < 0xDC00 || second > 0xDFFF) {
      throw SaveFormatError("Save text has an unpaired UTF-16 surrogate");
    }
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
    ++index;
  }
  return text;
}

// Enforces the reader's limits while the parser reads, and finds keys given twice (which the
// library would let the last one win).
class ParseGuard {
 public:
  // Returning true keeps what was parsed; a broken limit throws instead, which ends the parse at
  // once. `objects` mirrors the open containers, so each start event must push one entry and each
  // end event pop one.
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxSaveDepth) {
      throw SaveFormatError(fmt::format("Save nests deeper than {} levels", kMaxSaveDepth));
    }
    switch (event) {
      case Json::parse_event_t::object_start: objects.emplace_back(std::set<std::string>()); break;
      case Json::parse_event_t::array_start: objects.emplace_back(std::nullopt); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end: objects.pop_back(); break;
      case Json::parse_event_t::key: Key(parsed.get_ref<const std::string&>()); break;
      case Json::parse_event_t::value:
        // The library raises this event for scalars only, so objects and arrays do not count
        // towards the limit.
        if (++values > kMaxSaveValues) {
          throw SaveFormatError(fmt::format("Save holds more than {} values", kMaxSaveValues));
        }
        break;
    }
    return true;
  }

 private:
  // Keys come only directly inside an object, so the innermost entry holds a set and not nullopt.
  void Key(const std::string& key) {
    std::set<std::string>& keys = *objects.back();
    if (keys.size() >= kMaxSaveMembers) {
      throw SaveFormatError(
          fmt::format("Save has an object with more than {} members", kMaxSaveMembers));
    }
    if (keys.insert(key).second) return;
    // One open container means the root object. A "header" given twice deeper down gets the
    // general message.
    if (objects.size() == 1 && key == kTextHeaderKey) {
      throw SaveFormatError("Duplicate header in save file");
    }
    throw SaveFormatError(fmt::format("Save has the key {} twice in one object", QuoteForLog(key)));
  }

  // Keys seen in each open object; none for open arrays.
  std::vector<std::optional<std::set<std::string>>> objects;
  std::size_t values = 0;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string RepairUtf8(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      repaired += kReplacement;
      // Drops one byte and tries again at the next, so good text after a bad byte survives: E2 82
      // 41 becomes two U+FFFD and then "A".
      text.remove_prefix(1);
      continue;
    }
    repaired += text.substr(0, length);
    text.remove_prefix(length);
  }
  return repaired;
}

void CheckKeysStayDistinct(const std::vector<std::string_view>& keys) {
  // Repair leaves valid text as it is, so when every key is valid no copies need to be made.
  if (std::all_of(keys.begin(), keys.end(),
                  [](std::string_view key) { return IsValidUtf8(key); })) {
    return;
  }
  std::set<std::string> repaired;
  for (const std::string_view key : keys) {
    // Different bad bytes can turn into the same text: the keys FF and FE both become a single
    // U+FFFD.
    if (!repaired.insert(RepairUtf8(key)).second) {
      throw SaveFormatError("A save has two keys that read the same once repaired to UTF-8");
    }
  }
}

Json ParseSaveText(std::span<const std::byte> raw) {
  const std::string text = Utf16LeToUtf8(raw);
  Json root;
  try {
    root = Json::parse(text, ParseGuard());
  } catch (const Json::parse_error& error) {
    // The position counts bytes of the converted UTF-8 text, not of the UTF-16 input.
    throw SaveFormatError(fmt::format("Save text is not JSON (at byte {})", error.byte));
  } catch (const Json::exception& error) {
    throw SaveFormatError(fmt::format("Save text is not JSON ({})", error.what()));
  }
  // A bare array, string or number is valid JSON and parses without error, so it is refused here.
  if (!root.is_object()) {
    throw SaveFormatError(fmt::format("Save text is a JSON {}, not an object", root.type_name()));
  }
  return root;
}

std::string QuoteForLog(std::string_view text) {
  constexpr std::size_t kShown = 64;
  std::string quoted = "\"";
  // The cut counts bytes and may split a sequence. Repairing after the cut turns the leftover
  // bytes into U+FFFD, so the result stays valid UTF-8.
  const std::string repaired = RepairUtf8(text.substr(0, kShown));
  for (const char character : repaired) {
    const auto byte = static_cast<unsigned char>(character);
    // A line break becomes \x0a and a quote \x22, so the text cannot break the log line or end its
    // own quotes early.
    if (byte < 0x20 || byte == 0x7F || character == '"' || character == '\\') {
      quoted += fmt::format("\\x{:02x}", byte);
    } else {
      quoted += character;
    }
  }
  quoted += text.size() > kShown ? "\"..." : "\"";
  return quoted;
}

}  // namespace corvane
