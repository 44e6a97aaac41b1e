#include "engine/storage/key_value_store.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/storage/corrupt_copies.h"

namespace engine {

namespace {

// Keys sorted by the library's map: lookups stay logarithmic and the file reads in key order.
using Json = nlohmann::json;

// Why the text cannot be the settings object, or nothing when it parses.
[[nodiscard]] std::optional<std::string> Parse(const std::string& text, Json& root) {
  if (text.empty()) return "empty file";
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return fmt::format("invalid JSON at byte {}", error.byte);
  } catch (const Json::out_of_range&) {
    return "number out of range";
  }
  if (!root.is_object()) return fmt::format("root type is {}, not object", root.type_name());
  return std::nullopt;
}

// Spelled out because the store's own alias is private; the types are the same.
using StoredValue = std::variant<std::string, std::int64_t, double>;

// What the store keeps of a member, or nothing when it cannot hold that type.
[[nodiscard]] std::optional<StoredValue> ToValue(const Json& member) {
  if (member.is_string()) return member.get<std::string>();
  if (member.is_number_float()) return member.get<double>();
  // The parser reads every non-negative integer as unsigned.
  if (member.is_number_unsigned()) {
    const auto number = member.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  if (member.is_number_integer()) return member.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore(IFileSystem& fileSystem, std::filesystem::path folder, UtcClock clock)
    : files(fileSystem),
      filePath(std::move(folder) / kFileName),
      utcNow(clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); }) {
  Load();
}

bool KeyValueStore::Has(std::string_view key) const {
  return values.find(key) != values.end();
}

template <typename T>
const T* KeyValueStore::Find(std::string_view key) const {
  const auto entry = values.find(key);
  if (entry == values.end()) return nullptr;
  return std::get_if<T>(&entry->second);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(fallback);
}

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
  const auto* value = Find<std::int64_t>(key);
  return value != nullptr ? *value : fallback;
}

double KeyValueStore::GetFloat(std::string_view key, double fallback) const {
  const auto* value = Find<double>(key);
  return value != nullptr ? *value : fallback;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  values.insert_or_assign(std::string(key), Value(std::string(value)));
}

void KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
  values.insert_or_assign(std::string(key), Value(value));
}

void KeyValueStore::SetFloat(std::string_view key, double value) {
  // JSON has no NaN or infinity; storing one would come back as null after a restart.
  if (!std::isfinite(value)) {
    log::Warning("Settings key \"{}\" not set: {} is not a finite number", key, value);
    return;
  }
  values.insert_or_assign(std::string(key), Value(value));
}

void KeyValueStore::Delete(std::string_view key) {
  const auto entry = values.find(key);
  if (entry != values.end()) values.erase(entry);
}

void KeyValueStore::DeleteAll() {
  values.clear();
}

bool KeyValueStore::Save() {
  // Renaming over it would delete what could not be read: someone's FIFO, link or settings.
  if (fileUnreadable) {
    log::Error("Settings not saved: {} could not be read at start and is left as it is",
               filePath.string());
    return false;
  }
  Json root = Json::object();
  // Not a structured binding: clang 14 cannot capture those in a lambda.
  for (const auto& entry : values) {
    std::visit([&](const auto& stored) { root[entry.first] = stored; }, entry.second);
  }
  // Doubles are written in their shortest exact form and integral ones keep a ".0", so every
  // value reads back bit for bit and with its type. Invalid UTF-8 is replaced, not thrown.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  try {
    WriteFileAtomically(files, filePath, text);
  } catch (const FileSystemError& error) {
    log::Error("Failed to save settings to {}: {}", filePath.string(), error.what());
    return false;
  }
  return true;
}

void KeyValueStore::Load() {
  // Temporary names are unique, so a save no longer overwrites what a crashed one left.
  try {
    RemoveStaleTemporaries(files, filePath);
  } catch (const FileSystemError& error) {
    log::Warning("Leftover temporary settings files could not be removed: {}", error.what());
  }
  std::optional<std::string> text;
  try {
    text = files.ReadFile(filePath);
  } catch (const FileSystemError& error) {
    // Unreadable is not corrupt: the file stays where it is for the player to fix.
    log::Error("Failed to load settings from {}: {}", filePath.string(), error.what());
    fileUnreadable = true;
    return;
  }
  if (!text) return;

  Json root;
  if (const auto problem = Parse(*text, root)) {
    KeepCorruptFileAside(*problem);
    return;
  }
  for (const auto& [key, member] : root.items()) {
    if (auto value = ToValue(member)) {
      values.emplace(key, std::move(*value));
      continue;
    }
    const std::string type = member.is_number() ? "integer out of range" : member.type_name();
    log::Warning("Settings file {} has an unsupported value for key \"{}\" ({}); dropped",
                 filePath.string(), key, type);
  }
}

void KeyValueStore::KeepCorruptFileAside(std::string_view reason) {
  const auto announce = [&](const std::string& asideName) {
    log::Warning("Settings file {} is corrupt ({}); kept aside as {}, starting empty",
                 filePath.string(), reason, asideName);
  };
  try {
    KeepCorruptCopy(files, filePath, utcNow(), CorruptCopyMode::Move, announce,
                    "corrupt settings file");
  } catch (const FileSystemError& error) {
    log::Error("Settings file {} is corrupt ({}) and could not be kept aside ({}); starting empty",
               filePath.string(), reason, error.what());
  }
}

}  // namespace engine
