/*
 * Turns the program's arguments into launch options in three steps: Describe registers the flags
 * with their checks and exclusions, the CLI11 library parses the arguments into Flags, and
 * ToOptions converts those into LaunchOptions. Numbers stay text until the last step, so that one
 * strict parser serves both the check and the conversion. Help, version and errors print their
 * message here and return without converted options.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include "app/demo/demos.h"
#include "app/version.h"
#include "core/build_type.h"

namespace twindle {

namespace {

// The exit code of a refused command line; --help and --version leave the exit code at its
// default.
constexpr int kUsageError = 2;

// The values a numeric flag takes, written in decimal digits only: no sign, no base prefix, and
// no leading zero, which other tools read as octal.
template <typename Number>
struct WholeNumbers {
  Number lowest;
  Number highest;

  [[nodiscard]] std::optional<Number> Parse(std::string_view text) const {
    // "007" is refused here, while a lone "0" goes on to the range test: a seed may be 0, a frame
    // count may not.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Three failures meet here: a number too large for the type is reported through error, "12x"
    // leaves stop short of the end, and a well-formed number may lie outside the range.
    if (error != std::errc() || stop != end || number < lowest || number > highest) {
      return std::nullopt;
    }
    return number;
  }

  // The message names the range, so that a refused value says what would have been taken.
  [[nodiscard]] CLI::Validator Check() const {
    // CLI11 takes an empty result as a pass and other text as the error message. The range is
    // captured by value, so the stored validator does not depend on the object it was made from.
    return CLI::Validator(
        [range = *this](std::string& text) -> std::string {
          if (range.Parse(text)) return {};
          return fmt::format("expected a whole number from {} to {}, got \"{}\"", range.lowest,
                             range.highest, text);
        },
        "");
  }
};

// A share from 0 to 1 in plain decimal notation ("0", "0.25", "1"): no sign, exponent, or words
// like "nan" that a general number reader takes.
struct Shares {
  [[nodiscard]] static std::optional<double> Parse(std::string_view text) {
    // The filter on characters keeps out "nan", "inf", "1e-1" and signs. What it lets through may
    // still be malformed: the parse finds no digits in "." and stops at the second point of
    // "1.2.3", and both are refused below.
    const bool plain =
        !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
    if (!plain) return std::nullopt;
    double share = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, share, std::chars_format::fixed);
    // The ends are included, so "0" and "1" pass while "1.01" parses well and is refused for its
    // size.
    if (error != std::errc() || stop != end || share < 0.0 || share > 1.0) return std::nullopt;
    return share;
  }

  [[nodiscard]] static CLI::Validator Check() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
          if (Parse(text)) return {};
          return fmt::format("expected a number from 0 to 1, got \"{}\"", text);
        },
        "");
  }
};

// Held in 64 bits but capped at 2147483647, so an accepted count also fits a 32-bit integer.
constexpr WholeNumbers<std::int64_t> kFrameCounts{1, std::numeric_limits<std::int32_t>::max()};
constexpr WholeNumbers<std::int64_t> kLevelCounts{1, std::numeric_limits<std::int32_t>::max()};
// The full unsigned range: 18446744073709551615 is the highest seed, and one more overflows in
// Parse and is refused.
constexpr WholeNumbers<std::uint64_t> kSeeds{0, std::numeric_limits<std::uint64_t>::max()};
constexpr WholeNumbers<std::int64_t> kSaveCounts{0, std::numeric_limits<std::int64_t>::max()};

// What CLI11 writes while parsing. An empty string here does not tell a flag left out from one
// given empty text, so ToOptions asks the parser which flags were present.
struct Flags {
  bool headless = false;
  std::string frames;
  std::string seed;
  std::string dataDir;
  std::string assetsDir;
  std::string screenshot;
  std::string recordInput;
  std::string replayInput;
  std::string buildType;
  std::string demo;
  std::string showArea;
  std::string showFigure;
  std::string showWindow;
  std::string configUrl;
  bool stateHash = false;
  std::string saveSoak;
  std::string autoplay;
  std::string mistakes;
};

// Built from the demo list itself, so --demo accepts a demo added there; the help text of --demo
// describes the demos by hand.
std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  for (const Demo& demo : Demos())
    names.emplace_back(demo.name);
  return names;
}

// The options keep references to the fields of `flags`, which must stay alive until parsing is
// over. Order matters for exclusions given by name: CLI11 looks the name up at once and throws
// when that option is not registered yet.
void Describe(CLI::App& app, Flags& flags) {
  app.add_flag("--headless", flags.headless, "Run without a window");
  app.add_option("--frames", flags.frames, "Stop after N frames")
      ->check(kFrameCounts.Check())
      ->type_name("N");
  app.add_option("--seed", flags.seed, "Seed of every random stream (default: a fresh one)")
      ->check(kSeeds.Check())
      ->type_name("N");
  app.add_option("--data-dir", flags.dataDir,
                 "Folder for settings and the log (default: $XDG_DATA_HOME/twindle)")
      ->type_name("DIR");
  app.add_option("--assets-dir", flags.assetsDir,
                 "Folder with Scenes/ and Resources/ (default: found from the executable)")
      ->type_name("DIR");
  app.add_option("--screenshot", flags.screenshot,
                 "Write the last frame (with --frames, frame N) to FILE as PNG")
      ->type_name("FILE");
  // The pointer is kept for the exclusion on --replay-input below. CLI11 applies an exclusion both
  // ways, so the order of the two on the command line does not matter.
  CLI::Option* record =
      app.add_option("--record-input", flags.recordInput,
                     "Write each frame's time step and input to FILE, to replay the run")
          ->type_name("FILE");
  app.add_option("--replay-input", flags.replayInput,
                 "Play the input recorded in FILE, headless on its time steps (its seed and "
                 "frame count unless --seed or --frames say otherwise)")
      ->type_name("FILE")
      ->excludes(record);
  app.add_option("--save-soak", flags.saveSoak,
                 "Test aid: save N times, once a frame, through an owner of its own")
      ->check(kSaveCounts.Check())
      ->type_name("N");
  app.add_option("--build-type", flags.buildType,
                 fmt::format("Modules to start: release, or debug to add the debug-only ones "
                             "(default: {}, as this is a {} build)",
                             kDebugBuild ? "debug" : "release", kBuildName))
      ->check(CLI::IsMember({"release", "debug"}))
      ->type_name("TYPE");
  app.add_option(
         "--demo", flags.demo,
         "Play a demo instead of the game: motion (figures of cubes lift with a tween, fly "
         "along a sequence and burst under physics; click a figure to lift it, click it "
         "again to let it fly, click a loose cube to toss it), or ui (a sample window with a "
         "title, a play button, a sound toggle, a coin counter and a pop-up)")
      ->check(CLI::IsMember(DemoNames()))
      ->type_name("NAME");
  // The show flags and --demo exclude one another, each naming those registered before it. All of
  // them set options.demo in ToOptions, where a later one would otherwise overwrite an earlier one
  // without a word.
  app.add_option("--show-area", flags.showArea,
                 "Show one area (Area_7) with its figures cut in two, instead of the game")
      ->excludes("--demo")
      ->type_name("ID");
  app.add_option("--show-figure", flags.showFigure,
                 "Show one figure (Cat) whole and cut in two, instead of the game")
      ->excludes("--demo", "--show-area")
      ->type_name("NAME");
  app.add_option("--show-window", flags.showWindow,
                 "Show one level window (HomeWindow, GameWindow, LevelCompletedWindow or "
                 "LevelFailedWindow) over the first area, instead of the game")
      ->excludes("--demo", "--show-area", "--show-figure")
      ->type_name("NAME");
  app.add_option("--config-url", flags.configUrl,
                 "Fetch the remote configuration (one JSON object of strings) from URL, http or "
                 "https (default: $TWINDLE_REMOTE_CONFIG_URL, else the remote_config_url setting, "
                 "shipped empty: offline)")
      ->check([](const std::string& url) -> std::string {
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        return web ? std::string() : "expected an http:// or https:// URL, got \"" + url + "\"";
      })
      ->type_name("URL");
  app.add_flag("--state-hash", flags.stateHash,
               "At the end, print a hash of every object's pose and every rigid body's state "
               "(equal runs print equal hashes); with --autoplay or --replay-input, also after "
               "every level");
  // --record-input is not among the exclusions, so a bot's run can be recorded. The pointer is
  // what --mistakes refers to below.
  CLI::Option* autoplay =
      app.add_option("--autoplay", flags.autoplay,
                     "Let a bot play N levels through the input path, tapping halves and window "
                     "buttons as a player would; one line per level, then exit (0 when every "
                     "level ended and no error was logged)")
          ->check(kLevelCounts.Check())
          ->excludes("--replay-input", "--demo", "--show-area", "--show-figure", "--show-window")
          ->type_name("N");
  // The tie to --autoplay makes this flag on its own an error, where it would otherwise have no
  // bot to act on.
  app.add_option("--mistakes", flags.mistakes,
                 "With --autoplay: the share of pairs the bot picks wrongly, from 0 to 1 "
                 "(default: 0)")
      ->check(Shares::Check())
      ->needs(autoplay)
      ->type_name("P");
  app.set_version_flag("--version", std::string("twindle ") + kVersion);
}

// Call only after a successful parse: the counts come from the app, and the conversions rely on
// checks already passed. A flag that was not given leaves its field at the default of
// LaunchOptions.
LaunchOptions ToOptions(const CLI::App& app, const Flags& flags) {
  LaunchOptions options;
  options.headless = flags.headless;
  // Both were checked while parsing.
  if (app.count("--frames") > 0) options.frames = kFrameCounts.Parse(flags.frames);
  if (app.count("--seed") > 0) options.seed = kSeeds.Parse(flags.seed);
  if (app.count("--data-dir") > 0) options.dataDir = flags.dataDir;
  if (app.count("--assets-dir") > 0) options.assetsDir = flags.assetsDir;
  if (app.count("--screenshot") > 0) options.screenshot = flags.screenshot;
  if (app.count("--record-input") > 0) options.recordInput = flags.recordInput;
  if (app.count("--replay-input") > 0) options.replayInput = flags.replayInput;
  if (app.count("--build-type") > 0) {
    // Text that ParseBuildType does not recognise would leave the default build type in place.
    options.buildType = corvane::ParseBuildType(flags.buildType).value_or(options.buildType);
  }
  if (app.count("--demo") > 0) options.demo = flags.demo;
  if (app.count("--show-area") > 0) {
    // The three show flags start as demos under the fixed names area, figure and window, with the
    // requested item in a field of its own. The names are set here directly, so they do not go
    // through the check on --demo.
    options.demo = "area";
    options.showArea = flags.showArea;
  }
  if (app.count("--show-figure") > 0) {
    options.demo = "figure";
    options.showFigure = flags.showFigure;
  }
  if (app.count("--show-window") > 0) {
    options.demo = "window";
    options.showWindow = flags.showWindow;
  }
  if (app.count("--config-url") > 0) options.configUrl = flags.configUrl;
  options.stateHash = flags.stateHash;
  if (app.count("--save-soak") > 0) options.saveSoak = kSaveCounts.Parse(flags.saveSoak);
  if (app.count("--autoplay") > 0) options.autoplay = kLevelCounts.Parse(flags.autoplay);
  // The text has already passed this same parser, so the fallback of 0 serves only to unwrap the
  // optional.
  if (app.count("--mistakes") > 0) options.mistakes = Shares::Parse(flags.mistakes).value_or(0.0);
  return options;
}

}  // namespace

// The first argument must be the program's name, since CLI11 starts reading flags at the second.
CommandLine ParseCommandLine(std::span<char*> arguments) {
  CLI::App app("Twindle: tap a half, then its other half.", "twindle");
  Flags flags;
  Describe(app, flags);
  // CLI11 reports help and version as exceptions derived from ParseError, so their handlers have
  // to stand before the general one; after it, --help would end as a usage error.
  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return {};
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << '\n';
    return {};
  } catch (const CLI::ParseError& error) {
    // Errors go to the error stream, which leaves standard output to the help and version text.
    std::cerr << "twindle: " << error.what() << "\nTry 'twindle --help' for more.\n";
    return {.exitCode = kUsageError};
  }
  return {.options = ToOptions(app, flags)};
}

}  // namespace twindle
