#pragma once

// A bool or named enumeration kept in the settings store under "local:" + key, written and saved
// on every change so it survives a crash.

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/field_visitor.h"
#include "engine/storage/key_value_store.h"

namespace corvane {

template <typename T>
concept NamedEnumeration = std::is_enum_v<T> && requires {
  { engine::EnumNameTable<T>::kNames } -> std::convertible_to<std::span<const engine::EnumName>>;
};

template <typename T>
concept StorableValue = std::same_as<T, bool> || NamedEnumeration<T>;

namespace stored_value_detail {

[[nodiscard]] std::string FullKey(std::string_view key);
[[nodiscard]] std::string_view BoolText(bool value);
[[nodiscard]] bool ParseBool(std::string_view text);
[[nodiscard]] std::optional<std::string_view> NameOf(std::span<const engine::EnumName> names,
                                                     std::int64_t value);
[[nodiscard]] std::optional<std::int64_t> ValueOf(std::span<const engine::EnumName> names,
                                                  std::string_view name);
void WarnUnknownName(std::string_view fullKey, std::string_view text);
// Throws std::invalid_argument: an enumeration value with no name cannot be stored.
[[noreturn]] void ThrowUnnamedValue(std::string_view fullKey, std::int64_t value);

}  // namespace stored_value_detail

template <typename T>
class StoredValue {
  static_assert(StorableValue<T>, "type is not supported yet in StoredValue");

 public:
  // Reads the stored value, or stores and saves `defaultValue` when the key is absent, then
  // calls `onValueChanged` once with the value.
  StoredValue(engine::KeyValueStore& store, std::string key, std::function<void(T)> onValueChanged,
              T defaultValue)
      : store(store),
        fullKey(stored_value_detail::FullKey(key)),
        onValueChanged(std::move(onValueChanged)),
        value(defaultValue) {
    if (store.Has(fullKey)) {
      value = Read(store.GetString(fullKey), defaultValue);
    } else {
      Write(value);
    }
    Notify();
  }

  StoredValue(engine::KeyValueStore& store, std::string key, T defaultValue)
      : StoredValue(store, std::move(key), nullptr, defaultValue) {}

  [[nodiscard]] T Value() const { return value; }
  [[nodiscard]] const std::string& FullKey() const { return fullKey; }

  // Keeps, writes and saves `newValue`, then calls the handler, also when nothing changed.
  void SetValue(T newValue) {
    Write(newValue);
    value = newValue;
    Notify();
  }

 private:
  [[nodiscard]] T Read(std::string_view text, T defaultValue) const {
    if constexpr (std::same_as<T, bool>) {
      return stored_value_detail::ParseBool(text);
    } else if constexpr (NamedEnumeration<T>) {
      const auto parsed = stored_value_detail::ValueOf(engine::EnumNameTable<T>::kNames, text);
      if (parsed) return static_cast<T>(*parsed);
      // A corrupt settings file must not stop the game.
      stored_value_detail::WarnUnknownName(fullKey, text);
      return defaultValue;
    }
  }

  void Write(T newValue) {
    if constexpr (std::same_as<T, bool>) {
      store.SetString(fullKey, stored_value_detail::BoolText(newValue));
    } else if constexpr (NamedEnumeration<T>) {
      const auto raw = static_cast<std::int64_t>(newValue);
      const auto name = stored_value_detail::NameOf(engine::EnumNameTable<T>::kNames, raw);
      if (!name) stored_value_detail::ThrowUnnamedValue(fullKey, raw);
      store.SetString(fullKey, *name);
    }
    // A failed save logs its reason and keeps the value for the next one.
    store.Save();
  }

  void Notify() const {
    if (onValueChanged) onValueChanged(value);
  }

  engine::KeyValueStore& store;
  std::string fullKey;
  std::function<void(T)> onValueChanged;
  T value;
};

}  // namespace corvane
