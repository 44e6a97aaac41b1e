/*
 * Parses one of three commands and runs it against a save or a JSON file. Each command first
 * builds a packer from the key settings file, then reads its input whole into memory and converts
 * it. Failures travel upward as exceptions, mostly rewrapped with the path they concern, until
 * RunSaveTool turns them into one line on the error stream and an exit code. Results go to the
 * output stream or, when packing, to a file.
 */
#include "save_tool.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_root.h"
#include "engine/assets/settings_reader.h"
#include "engine/log/log.h"
#include "engine/storage/disk_file_system.h"
#include "saves/date_time.h"
#include "saves/save_encryption_settings.h"
#include "saves/save_extended_json.h"
#include "saves/save_header_json.h"
#include "saves/save_packer.h"

namespace twindle {

namespace {

using Json = nlohmann::ordered_json;

// What cannot be read or written, with the file it is about.
class UnreadableError final : public std::runtime_error {
 public:
  // The path leads the message because RunSaveTool prints nothing else to identify the file.
  UnreadableError(const std::filesystem::path& file, std::string_view reason)
      : std::runtime_error(fmt::format("{}: {}", file.string(), reason)) {}
};

// The parser writes into these fields through references, so the object must outlive parsing. An
// empty string means the option was not given.
struct Options {
  std::string settings;
  std::string assetsDir;
  std::string file;
  std::string output;
};

// Exception texts may span lines; "a\nb" becomes "a b", which keeps the reason on one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// A missing file arrives as an empty optional and a failed read as an exception; both leave here
// as UnreadableError.
std::string ReadWhole(const std::filesystem::path& file) {
  std::optional<std::string> contents;
  try {
    contents = engine::DiskFileSystem().ReadFile(file);
  } catch (const std::exception& error) {
    throw UnreadableError(file, error.what());
  }
  if (!contents) throw UnreadableError(file, "no such file");
  return *std::move(contents);
}

// The result is a view, so the string must stay alive and unchanged while it is used.
std::span<const std::byte> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// An explicit settings file wins, and the asset directory is then ignored.
std::filesystem::path SettingsFile(const Options& options) {
  if (!options.settings.empty()) return options.settings;
  std::optional<std::filesystem::path> assets;
  if (!options.assetsDir.empty()) assets = options.assetsDir;
  // The extension is joined to the string first, since the path operator would make it a separate
  // component.
  return engine::ResolveAssetRoot(assets) / "Resources" /
         (std::string(corvane::SaveEncryptionSettings::kResourcePath) + ".json");
}

corvane::SavePacker MakePacker(const Options& options) {
  const std::filesystem::path file = SettingsFile(options);
  const std::string text = ReadWhole(file);
  corvane::SaveEncryptionSettings settings;
  // Its messages name the file already, and never a value.
  engine::ReadSettings(text, file.string(), {},
                       [&settings](engine::FieldVisitor& visitor) { settings.Visit(visitor); });
  // Key parsing gets only the settings, not the path, so the path is added here.
  try {
    return corvane::SavePacker(corvane::ParseKeyMaterial(settings));
  } catch (const std::exception& error) {
    throw UnreadableError(file, error.what());
  }
}

Json Unpack(const corvane::SavePacker& packer, const std::filesystem::path& file,
            const std::string& raw) {
  try {
    return packer.Unpack(AsBytes(raw));
  } catch (const std::exception& error) {
    throw UnreadableError(file, error.what());
  }
}

void RunUnpack(const Options& options, std::ostream& out) {
  const corvane::SavePacker packer = MakePacker(options);
  // The temporary holding the file's bytes lives until the end of this statement, so the view
  // taken inside Unpack stays valid.
  const Json save = Unpack(packer, options.file, ReadWhole(options.file));
  // Invalid UTF-8 is printed as the replacement character instead of making dump throw, so such
  // strings do not survive a round trip unchanged.
  out << corvane::ToExtendedJson(save).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void RunPack(const Options& options) {
  const corvane::SavePacker packer = MakePacker(options);
  const std::string text = ReadWhole(options.file);
  // Declared outside both try blocks so that conversion errors name the input file and write
  // errors name the output file.
  std::vector<std::byte> raw;
  try {
    const Json json = Json::parse(text);
    // Valid JSON such as [1] or 42 stops here, because a save is an object keyed by component.
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    raw = packer.Pack(corvane::FromExtendedJson(json));
  } catch (const Json::parse_error& error) {
    // This handler must precede the general one, as parse_error also derives from std::exception.
    // It reports just the position, not the library's longer message.
    throw UnreadableError(options.file, fmt::format("not JSON (at byte {})", error.byte));
  } catch (const std::exception& error) {
    throw UnreadableError(options.file, error.what());
  }
  // Writing starts after packing has succeeded, so bad input leaves an existing output file
  // untouched.
  try {
    engine::DiskFileSystem files;
    engine::WriteFileAtomically(
        files, options.output,
        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
  } catch (const std::exception& error) {
    throw UnreadableError(options.output, error.what());
  }
}

void RunInfo(const Options& options, std::ostream& out) {
  const corvane::SavePacker packer = MakePacker(options);
  // Kept in a variable because the size reported below is that of the packed file, not of its
  // JSON.
  const std::string raw = ReadWhole(options.file);
  const Json save = Unpack(packer, options.file, raw);
  // These defaults stand when the save has no header member.
  std::string version = "none (no header)";
  std::string date = "none";
  std::vector<std::string> components;
  // The report is printed after this loop, so an unreadable header yields an error and no partial
  // output.
  try {
    for (const auto& member : save.items()) {
      // Every member other than the header counts as a component, listed in the order the ordered
      // JSON keeps.
      if (member.key() != corvane::kHeaderKey) {
        components.push_back(member.key());
        continue;
      }
      const corvane::SerializationHeader header = corvane::ReadHeader(member.value());
      version = std::to_string(header.version);
      date = corvane::FormatIso8601(header.saveTimestamp);
    }
  } catch (const std::exception& error) {
    throw UnreadableError(options.file, error.what());
  }
  // Keys "a" and "b" become "a, b"; the separator is skipped while the text is still empty.
  std::string keys;
  for (const std::string& key : components)
    keys += (keys.empty() ? "" : ", ") + key;
  out << "version " << version << '\n'
      << "save date " << date << '\n'
      << "components " << (keys.empty() ? "none" : keys) << '\n'
      << "size " << raw.size() << " bytes\n";
}

void AddSettingsOptions(CLI::App& command, Options& options) {
  command
      .add_option("--settings", options.settings,
                  "The key settings file (default: the game's Settings/SaveEncryptionSettings)")
      ->type_name("FILE");
  command
      .add_option("--assets-dir", options.assetsDir,
                  "The game's asset root, where the key settings are (default: found from "
                  "this program)")
      ->type_name("DIR");
}

}  // namespace

int RunSaveTool(std::span<char*> arguments, std::ostream& out, std::ostream& err) {
  // The packer's notes would add lines to the one-line reasons.
  engine::log::Configure({.console = false});
  CLI::App app("Decrypt, pack and inspect Twindle save files.", "twindle-save");
  // Exactly one command is required, so sharing the file field between commands causes no clash
  // and one Run function is called below.
  app.require_subcommand(1, 1);
  Options options;
  // The settings options go before or after the command (subcommands inherit fallthrough).
  AddSettingsOptions(app, options);
  // Must come before the add_subcommand calls, because a subcommand copies this setting when it is
  // created.
  app.fallthrough();
  CLI::App* unpack = app.add_subcommand("unpack", "Print a save as indented JSON");
  unpack->add_option("FILE", options.file, "The save")->required();
  CLI::App* pack = app.add_subcommand(
      "pack", "Pack JSON (as unpack prints it) into a save; date-times as {\"$date\": \"...\"}");
  pack->add_option("JSON", options.file, "The JSON file")->required();
  pack->add_option("-o,--output", options.output, "The save to write")
      ->required()
      ->type_name("FILE");
  CLI::App* info = app.add_subcommand("info", "Print a save's version, date, components, size");
  info->add_option("FILE", options.file, "The save")->required();

  try {
    app.parse(static_cast<int>(arguments.size()), arguments.data());
  } catch (const CLI::CallForHelp&) {
    // A help request is also a ParseError, so it is caught first and ends as success on the normal
    // output.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "twindle-save: " << error.what() << "\n\n" << app.help();
    return kSaveToolUsage;
  }
  try {
    if (unpack->parsed()) RunUnpack(options, out);
    if (pack->parsed()) RunPack(options);
    if (info->parsed()) RunInfo(options, out);
  } catch (const std::exception& error) {
    // Catches errors that were not rewrapped too, such as those from settings reading, so they
    // also end as one line and this exit code.
    err << "twindle-save: " << OneLine(error.what()) << '\n';
    return kSaveToolUnreadable;
  }
  return 0;
}

}  // namespace twindle
