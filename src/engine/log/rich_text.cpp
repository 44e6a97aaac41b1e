/*
 * Recognises rich-text tags and turns a message into ANSI text, plain text or styled runs.
 * ForEachPiece does the one scan that the three public functions share: it hands ordinary text and
 * parsed tags to callbacks in order, and each function differs only in what its callbacks do.
 * Nesting lives in those callbacks, as a stack of colours and depth counters for styles, so the
 * scanner itself never checks that tags are balanced.
 */
#include "engine/log/rich_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace engine {
namespace {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 255;
};

enum class TagKind {
  ColourOpen,
  ColourClose,
  BoldOpen,
  BoldClose,
  ItalicOpen,
  ItalicClose,
  SizeOpen,
  SizeClose,
};

// The colour has meaning only for ColourOpen; the other kinds leave it at its default.
struct Tag {
  TagKind kind = TagKind::BoldOpen;
  Rgb colour;
  // Bytes from '<' to '>' inclusive.
  std::size_t length = 0;
};

struct NamedColour {
  std::string_view name;
  Rgb colour;
};

constexpr std::array<NamedColour, 15> kNamedColours{{
    {"black", {0, 0, 0}},
    {"white", {255, 255, 255}},
    {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},
    {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},
    {"magenta", {255, 0, 255}},
    {"orange", {255, 165, 0}},
    {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},
    {"lime", {0, 255, 0}},
    {"purple", {128, 0, 128}},
    {"brown", {165, 42, 42}},
    {"aqua", {0, 255, 255}},
}};

// Longer than any tag we recognise. Bounding the search for '>' keeps a text full of '<'
// linear.
constexpr std::size_t kMaxTagLength = 32;

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kItalic = "\x1b[3m";

[[nodiscard]] char ToLowerAscii(char character) {
  if (character >= 'A' && character <= 'Z') return static_cast<char>(character - 'A' + 'a');
  return character;
}

[[nodiscard]] bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (ToLowerAscii(left[index]) != ToLowerAscii(right[index])) return false;
  }
  return true;
}

[[nodiscard]] std::optional<int> HexDigit(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  const char lower = ToLowerAscii(character);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

// Needs at least two characters, which ParseHexColour's length check provides. For example, "a5"
// gives 10 * 16 + 5 = 165.
[[nodiscard]] std::optional<int> HexByte(std::string_view twoDigits) {
  const std::optional<int> high = HexDigit(twoDigits[0]);
  const std::optional<int> low = HexDigit(twoDigits[1]);
  if (!high || !low) return std::nullopt;
  return *high * 16 + *low;
}

// "#RRGGBB" or "#RRGGBBAA"; the alpha has no terminal form and is ignored there.
[[nodiscard]] std::optional<Rgb> ParseHexColour(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  // Alpha starts opaque, so the six-digit form, which fills only three channels, keeps 255.
  std::array<int, 4> channels{0, 0, 0, 255};
  const std::size_t count = (value.size() - 1) / 2;
  for (std::size_t index = 0; index < count; ++index) {
    const std::optional<int> channel = HexByte(value.substr(1 + index * 2, 2));
    if (!channel) return std::nullopt;
    channels[index] = *channel;
  }
  return Rgb{channels[0], channels[1], channels[2], channels[3]};
}

[[nodiscard]] std::optional<Rgb> ParseColour(std::string_view value) {
  // A value starting with '#' is never tried as a name, and an empty value matches no name, so
  // "<color=>" stays text.
  if (!value.empty() && value[0] == '#') return ParseHexColour(value);
  for (const NamedColour& named : kNamedColours) {
    if (EqualsIgnoringCase(named.name, value)) return named.colour;
  }
  return std::nullopt;
}

// Checks digits only and never converts them, so a very long number cannot overflow.
[[nodiscard]] bool IsSize(std::string_view value) {
  if (value.empty()) return false;
  for (const char character : value) {
    if (character < '0' || character > '9') return false;
  }
  return true;
}

// Tag words must match exactly, unlike colour names: "<color=RED>" is a tag but "<B>" is ordinary
// text.
[[nodiscard]] std::optional<Tag> ParseTagBody(std::string_view body) {
  constexpr std::string_view kColourPrefix = "color=";
  constexpr std::string_view kSizePrefix = "size=";
  if (body == "b") return Tag{.kind = TagKind::BoldOpen};
  if (body == "/b") return Tag{.kind = TagKind::BoldClose};
  if (body == "i") return Tag{.kind = TagKind::ItalicOpen};
  if (body == "/i") return Tag{.kind = TagKind::ItalicClose};
  if (body == "/color") return Tag{.kind = TagKind::ColourClose};
  if (body == "/size") return Tag{.kind = TagKind::SizeClose};
  if (body.starts_with(kSizePrefix)) {
    if (!IsSize(body.substr(kSizePrefix.size()))) return std::nullopt;
    return Tag{.kind = TagKind::SizeOpen};
  }
  if (body.starts_with(kColourPrefix)) {
    const std::optional<Rgb> colour = ParseColour(body.substr(kColourPrefix.size()));
    if (!colour) return std::nullopt;
    return Tag{.kind = TagKind::ColourOpen, .colour = *colour};
  }
  return std::nullopt;
}

// The recognised tag starting at text[position] (a '<'), if there is one.
[[nodiscard]] std::optional<Tag> ParseTagAt(std::string_view text, std::size_t position) {
  const std::string_view window = text.substr(position + 1, kMaxTagLength);
  // Stopping at '<' as well lets a stray one fail quickly, and the scan then tries the next '<' as
  // a possible tag of its own.
  const std::size_t close = window.find_first_of("<>");
  if (close == std::string_view::npos || window[close] != '>') return std::nullopt;
  std::optional<Tag> tag = ParseTagBody(window.substr(0, close));
  // The window starts after '<', so two is added for both brackets: in "<b>" the '>' is at window
  // index 1 and the length is 3.
  if (tag) tag->length = close + 2;
  return tag;
}

// Calls onText for each run of ordinary text and onTag for each recognised tag, in order.
template <typename OnText, typename OnTag>
void ForEachPiece(std::string_view text, OnText onText, OnTag onTag) {
  std::size_t runStart = 0;
  std::size_t position = text.find('<');
  while (position != std::string_view::npos) {
    const std::optional<Tag> tag = ParseTagAt(text, position);
    // An unrecognised '<' leaves runStart alone, so it stays part of the current run. In "a<x<b>c"
    // the '<' at 1 is no tag and the one at 3 is, so onText gets "a<x", then runStart becomes 6
    // and the last run is "c".
    if (!tag) {
      position = text.find('<', position + 1);
      continue;
    }
    onText(text.substr(runStart, position - runStart));
    onTag(*tag);
    runStart = position + tag->length;
    position = text.find('<', runStart);
  }
  // This final run, like one between adjacent tags, may be empty; callbacks must accept that.
  onText(text.substr(runStart));
}

// Tracks which styles are open so a closing tag can bring back the enclosing ones: a terminal
// has no "undo" for a colour, only a reset and a new colour.
class AnsiWriter {
 public:
  explicit AnsiWriter(std::size_t sizeHint) { output.reserve(sizeHint); }

  void Text(std::string_view text) { output.append(text); }

  void Apply(const Tag& tag) {
    switch (tag.kind) {
      case TagKind::ColourOpen:
        colours.push_back(tag.colour);
        AppendColour(tag.colour);
        return;
      case TagKind::ColourClose: CloseColour(); return;
      case TagKind::BoldOpen:
        // Only the outermost opening emits a code; nested ones just raise the depth.
        if (boldDepth++ == 0) output.append(kBold);
        return;
      case TagKind::BoldClose: CloseStyle(boldDepth); return;
      case TagKind::ItalicOpen:
        if (italicDepth++ == 0) output.append(kItalic);
        return;
      case TagKind::ItalicClose: CloseStyle(italicDepth); return;
      case TagKind::SizeOpen:
      case TagKind::SizeClose:
        // A terminal has one text size.
        return;
    }
  }

  // Callable only on an rvalue because it moves the output away. The closing reset keeps a style
  // left open in one message from spilling into later terminal output.
  [[nodiscard]] std::string Finish() && {
    if (!colours.empty() || boldDepth > 0 || italicDepth > 0) output.append(kReset);
    return std::move(output);
  }

 private:
  void AppendColour(const Rgb& colour) {
    output.append(fmt::format("\x1b[38;2;{};{};{}m", colour.red, colour.green, colour.blue));
  }

  void CloseColour() {
    if (colours.empty()) return;
    colours.pop_back();
    // A new colour code replaces the old one, so returning to an enclosing colour needs no reset.
    // In "<color=red>a<color=blue>b</color>c" the red code is simply sent again before "c".
    if (!colours.empty()) {
      AppendColour(colours.back());
      return;
    }
    ResetAndRestore();
  }

  void CloseStyle(std::size_t& depth) {
    if (depth == 0) return;
    // The depth refers to boldDepth or italicDepth and must drop before ResetAndRestore reads it,
    // or the style just closed would come back on.
    if (--depth > 0) return;
    ResetAndRestore();
  }

  // The reset clears every style at once, so whatever is still open is sent again. Closing the
  // italic in "<b><i>x</i>y</b>" emits a reset and then bold, leaving "y" bold.
  void ResetAndRestore() {
    output.append(kReset);
    if (boldDepth > 0) output.append(kBold);
    if (italicDepth > 0) output.append(kItalic);
    if (!colours.empty()) AppendColour(colours.back());
  }

  std::string output;
  std::vector<Rgb> colours;
  std::size_t boldDepth = 0;
  std::size_t italicDepth = 0;
};

}  // namespace

std::string RichTextToAnsi(std::string_view text) {
  AnsiWriter writer(text.size());
  ForEachPiece(
      text, [&writer](std::string_view run) { writer.Text(run); },
      [&writer](const Tag& tag) { writer.Apply(tag); });
  return std::move(writer).Finish();
}

std::string StripRichText(std::string_view text) {
  std::string output;
  output.reserve(text.size());
  ForEachPiece(
      text, [&output](std::string_view run) { output.append(run); }, [](const Tag&) {});
  return output;
}

std::vector<RichTextRun> SplitRichText(std::string_view text) {
  std::vector<RichTextRun> runs;
  std::vector<Rgb> colours;
  std::size_t boldDepth = 0;
  const auto onText = [&](std::string_view piece) {
    if (piece.empty()) return;
    RichTextRun run{.text = std::string(piece), .bold = boldDepth > 0};
    if (!colours.empty()) {
      const Rgb& top = colours.back();
      // The narrowing loses nothing: channels come from two hex digits or the name table, so they
      // stay within 0 to 255.
      run.colour = {{static_cast<std::uint8_t>(top.red), static_cast<std::uint8_t>(top.green),
                     static_cast<std::uint8_t>(top.blue), static_cast<std::uint8_t>(top.alpha)}};
    }
    // Tags that leave the look unchanged must not split the text, so an equal neighbour is
    // extended: "a<i>b</i>" gives the single run "ab".
    if (!runs.empty() && runs.back().colour == run.colour && runs.back().bold == run.bold) {
      runs.back().text += run.text;
      return;
    }
    runs.push_back(std::move(run));
  };
  const auto onTag = [&](const Tag& tag) {
    switch (tag.kind) {
      case TagKind::ColourOpen: colours.push_back(tag.colour); return;
      case TagKind::ColourClose:
        if (!colours.empty()) colours.pop_back();
        return;
      case TagKind::BoldOpen: ++boldDepth; return;
      case TagKind::BoldClose:
        if (boldDepth > 0) --boldDepth;
        return;
      // Italic and size tags are consumed without effect, since a run has no field for them.
      default: return;
    }
  };
  ForEachPiece(text, onText, onTag);
  return runs;
}

}  // namespace engine
