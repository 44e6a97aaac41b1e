/*
 * Converts input events to a line of text and back. Both directions share the name tables, and the
 * field order written by FormatInputEvent must stay the one the parsers read. Parsing splits the
 * line, picks the form by its first word and checks the field count before using the rest; what
 * does not fit ends in InputEventTextError.
 */
#include "engine/input/input_event_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include <fmt/core.h>

namespace engine {

namespace {

// In these tables a word's index is its enumerator's value, so the order must follow the enums:
// "cancel" at index 3 is PointerPhase::Cancel.
constexpr std::array<std::string_view, 2> kPointerKinds = {"mouse", "touch"};
constexpr std::array<std::string_view, 4> kPointerPhases = {"down", "move", "up", "cancel"};
constexpr std::array<std::string_view, 4> kMouseButtons = {"none", "left", "right", "middle"};

template <typename Enum, std::size_t Count>
std::string_view NameOf(const std::array<std::string_view, Count>& names, Enum value) {
  const auto index = static_cast<std::size_t>(value);
  // A value outside the table is written as "?", which EnumFrom does not accept back.
  return index < names.size() ? names[index] : "?";
}

template <typename Enum, std::size_t Count>
Enum EnumFrom(const std::array<std::string_view, Count>& names, std::string_view text,
              std::string_view what) {
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == text) return static_cast<Enum>(index);
  }
  throw InputEventTextError(fmt::format("unknown {} \"{}\"", what, text));
}

// The fields are views into the text and are valid only as long as it is. Runs of separators count
// as one, and leading or trailing ones add no empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", position);
    if (start == std::string_view::npos) break;
    // The last field has no separator after it, so the search gives npos and min turns that into
    // the end: in "key A up" the last field runs from 6 to 8.
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    fields.push_back(text.substr(start, end - start));
    position = end;
  }
  return fields;
}

template <typename Number>
Number ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end must be checked too: "12px"
  // reads 12 and is rejected for the rest.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw InputEventTextError(fmt::format("bad number \"{}\"", text));
  }
  // from_chars accepts "inf" and "nan" for floating-point types, so these need a check of their
  // own.
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) throw InputEventTextError(fmt::format("bad number \"{}\"", text));
  }
  return value;
}

void ExpectFields(const std::vector<std::string_view>& fields, std::size_t count,
                  std::string_view form) {
  if (fields.size() == count) return;
  throw InputEventTextError(fmt::format("expected \"{}\"", form));
}

PointerEvent ParsePointer(const std::vector<std::string_view>& fields) {
  // The count includes the leading word, and the check must come before the indexing below.
  ExpectFields(fields, 7, "pointer KIND PHASE X Y FINGER BUTTON");
  return {.kind = EnumFrom<PointerKind>(kPointerKinds, fields[1], "pointer kind"),
          .phase = EnumFrom<PointerPhase>(kPointerPhases, fields[2], "pointer phase"),
          .position = {ParseNumber<float>(fields[3]), ParseNumber<float>(fields[4])},
          .pointerId = ParseNumber<std::int64_t>(fields[5]),
          .button = EnumFrom<MouseButton>(kMouseButtons, fields[6], "mouse button")};
}

KeyEvent ParseKey(const std::vector<std::string_view>& fields) {
  ExpectFields(fields, 3, "key NAME down|up");
  // Code may push keys the window never sends; their records must read back too.
  const std::optional<Key> key =
      fields[1] == KeyName(Key::Unknown) ? Key::Unknown : KeyFromName(fields[1]);
  if (!key) throw InputEventTextError(fmt::format("unknown key \"{}\"", fields[1]));
  if (fields[2] != "down" && fields[2] != "up") {
    throw InputEventTextError(fmt::format("unknown key state \"{}\"", fields[2]));
  }
  return {.key = *key, .pressed = fields[2] == "down"};
}

}  // namespace

std::string FormatInputEvent(const InputEvent& event) {
  if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
    // fmt writes a float as the shortest decimal that reads back to the same value, so 0.1f
    // becomes 0.1 and loses nothing.
    return fmt::format("pointer {} {} {} {} {} {}", NameOf(kPointerKinds, pointer->kind),
                       NameOf(kPointerPhases, pointer->phase), pointer->position.x,
                       pointer->position.y, pointer->pointerId,
                       NameOf(kMouseButtons, pointer->button));
  }
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    return fmt::format("key {} {}", KeyName(key->key), key->pressed ? "down" : "up");
  }
  // Whatever is neither pointer nor key lands here, so a new InputEvent alternative needs its own
  // branch above.
  return "focus lost";
}

InputEvent ParseInputEvent(std::string_view text) {
  const std::vector<std::string_view> fields = SplitFields(text);
  if (fields.empty()) throw InputEventTextError("expected an input event");
  if (fields[0] == "pointer") return ParsePointer(fields);
  if (fields[0] == "key") return ParseKey(fields);
  if (fields.size() == 2 && fields[0] == "focus" && fields[1] == "lost") return FocusLostEvent{};
  throw InputEventTextError(fmt::format("unknown event \"{}\"", fields[0]));
}

}  // namespace engine
