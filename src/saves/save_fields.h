#pragma once

// One Visit(SaveFieldVisitor&) per save component lists its members once; the same list writes
// them into the save's JSON object and reads them back. Members are bools, 32- and 64-bit
// integers, doubles, text, date-times, named enumerations (engine::EnumNameTable), and
// optionals, lists, text-keyed maps and structs (with their own Visit) of those. Writing never
// changes a member, so a component can be written while other threads read it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/field_visitor.h"
#include "saves/date_time.h"

namespace corvane {

class SaveFieldVisitor {
 public:
  virtual ~SaveFieldVisitor() = default;

  // Inside a list the name is empty: the field is the element itself.
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::int32_t& value) = 0;
  virtual void Field(std::string_view name, std::int64_t& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, DateTime& value) = 0;
  virtual void Field(std::string_view name, const engine::EnumField& value) = 0;

  // Whether the optional member has a value to visit: the member's own state when writing
  // (an empty one is left out), the JSON's when reading (missing or null is empty).
  virtual bool BeginOptional(std::string_view name, bool hasValue) = 0;
  // False: nothing to read for this struct, and its members keep their values.
  virtual bool BeginStruct(std::string_view name) = 0;
  virtual void EndStruct() = 0;
  // The element count to use, or none to leave the list as it is.
  virtual std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) = 0;
  virtual void BeginElement(std::size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndArray() = 0;
  // The keys to visit, in order: the map's own when writing, the JSON object's when reading;
  // none to leave the map as it is.
  virtual std::optional<std::vector<std::string>> BeginMap(std::string_view name,
                                                           std::vector<std::string> keys) = 0;
  virtual void BeginEntry(const std::string& key) = 0;
  virtual void EndEntry() = 0;
  virtual void EndMap() = 0;

  // Runs `visit` on this visitor; false when reading failed inside it, which then leaves the
  // rest of the reading as it was before the call.
  virtual bool TryVisit(const std::function<void(SaveFieldVisitor&)>& visit) = 0;
};

template <typename T>
concept SaveStruct = requires(T& value, SaveFieldVisitor& visitor) {
  value.Visit(visitor);
};

template <typename T>
concept PlainSaveField = requires(SaveFieldVisitor& visitor, T& value) {
  visitor.Field("", value);
};

template <PlainSaveField T>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name, T& value) {
  visitor.Field(name, value);
}

template <typename E>
requires std::is_enum_v<E>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name, E& value) {
  const auto before = static_cast<std::int64_t>(value);
  std::int64_t raw = before;
  visitor.Field(name, engine::EnumField{raw, engine::EnumNameTable<E>::kNames});
  // Writing leaves the member untouched.
  if (raw != before) value = static_cast<E>(raw);
}

template <SaveStruct T>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name, T& value) {
  if (!visitor.BeginStruct(name)) return;
  value.Visit(visitor);
  visitor.EndStruct();
}

template <typename T>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name, std::optional<T>& value) {
  if (!visitor.BeginOptional(name, value.has_value())) {
    if (value) value.reset();
    return;
  }
  if (!value) value.emplace();
  VisitSaveField(visitor, name, *value);
}

template <typename T>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name, std::vector<T>& values) {
  const std::optional<std::size_t> size = visitor.BeginArray(name, values.size());
  if (!size) return;
  if (*size != values.size()) values.resize(*size);
  for (std::size_t index = 0; index < values.size(); ++index) {
    visitor.BeginElement(index);
    VisitSaveField(visitor, "", values[index]);
    visitor.EndElement();
  }
  visitor.EndArray();
}

template <typename T>
void VisitSaveField(SaveFieldVisitor& visitor, std::string_view name,
                    std::map<std::string, T, std::less<>>& values) {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& entry : values)
    keys.push_back(entry.first);
  const std::optional<std::vector<std::string>> visited = visitor.BeginMap(name, keys);
  if (!visited) return;
  if (*visited == keys) {
    // Writing, or reading the same keys: the entries are visited where they are.
    for (auto& entry : values) {
      visitor.BeginEntry(entry.first);
      VisitSaveField(visitor, "", entry.second);
      visitor.EndEntry();
    }
  } else {
    std::map<std::string, T, std::less<>> result;
    for (const std::string& key : *visited) {
      const auto existing = values.find(key);
      T value = existing != values.end() ? existing->second : T{};
      visitor.BeginEntry(key);
      VisitSaveField(visitor, "", value);
      visitor.EndEntry();
      result.insert_or_assign(key, std::move(value));
    }
    values = std::move(result);
  }
  visitor.EndMap();
}

// A member that falls back to ErrorValue() when it cannot be read, instead of making the save
// unreadable; DefaultConverter does the real reading and writing. No component of this game
// has one.
template <typename T>
class DefaultOnErrorConverter {
 public:
  virtual ~DefaultOnErrorConverter() = default;

  [[nodiscard]] virtual T ErrorValue() const = 0;
  virtual void DefaultConverter(SaveFieldVisitor& visitor, std::string_view name,
                                T& value) const = 0;

  void Visit(SaveFieldVisitor& visitor, std::string_view name, T& value) const {
    if (!visitor.TryVisit([&](SaveFieldVisitor& inner) { DefaultConverter(inner, name, value); })) {
      value = ErrorValue();
    }
  }
};

}  // namespace corvane
