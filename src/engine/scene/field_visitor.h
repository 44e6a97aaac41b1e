#pragma once

// One Visit(FieldVisitor&) per component or settings struct lists its fields once; the same list
// reads them from JSON, copies them on Instantiate and lets tools inspect them.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace engine {

class Template;

struct EnumName {
  std::string_view name;
  std::int64_t value;
};

// Specialise with `static constexpr std::array<EnumName, N> kNames` to make an enumeration a
// field: it is written by name.
template <typename E>
struct EnumNameTable;

struct EnumField {
  std::int64_t& value;
  std::span<const EnumName> names;
};

struct ReferenceField {
  Handle& handle;
  HandleKind kind;
  // For component references: whether a component is of the referenced type, and its name.
  bool (*accepts)(const Component&);
  std::string_view (*typeName)();
};

// A reference to another template by resource path ("Figures/Cat").
struct TemplateRef {
  std::string path;
  std::shared_ptr<const Template> value;

  [[nodiscard]] bool IsSet() const { return value != nullptr; }
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // Inside an array element the name is empty: the field is the element itself.
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::int32_t& value) = 0;
  virtual void Field(std::string_view name, std::int64_t& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, glm::vec2& value) = 0;
  virtual void Field(std::string_view name, glm::vec3& value) = 0;
  virtual void Field(std::string_view name, glm::vec4& value) = 0;
  virtual void Field(std::string_view name, glm::quat& value) = 0;
  virtual void Field(std::string_view name, const EnumField& value) = 0;
  virtual void Field(std::string_view name, const ReferenceField& value) = 0;
  virtual void Field(std::string_view name, TemplateRef& value) = 0;

  // False: the visitor has nothing for this struct and its fields are left as they are.
  virtual bool BeginStruct(std::string_view name) = 0;
  virtual void EndStruct() = 0;
  // The element count to use, or none to leave the array as it is. Each element is visited
  // between BeginElement and EndElement.
  virtual std::optional<std::size_t> BeginArray(std::string_view name, std::size_t size) = 0;
  virtual void BeginElement(std::size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndArray() = 0;
};

template <typename T>
concept VisitableStruct = requires(T& value, FieldVisitor& visitor) {
  value.Visit(visitor);
};

template <typename T>
concept PlainField = requires(FieldVisitor& visitor, T& value) {
  visitor.Field("", value);
};

template <PlainField T>
void VisitField(FieldVisitor& visitor, std::string_view name, T& value) {
  visitor.Field(name, value);
}

template <typename E>
requires std::is_enum_v<E>
void VisitField(FieldVisitor& visitor, std::string_view name, E& value) {
  auto raw = static_cast<std::int64_t>(value);
  visitor.Field(name, EnumField{raw, EnumNameTable<E>::kNames});
  value = static_cast<E>(raw);
}

template <typename T>
void VisitField(FieldVisitor& visitor, std::string_view name, Ref<T>& ref) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Object>) {
    visitor.Field(name, ReferenceField{ref.HandleSlot(), HandleKind::Object, nullptr, nullptr});
  } else {
    visitor.Field(
        name,
        ReferenceField{ref.HandleSlot(), HandleKind::Component,
                       [](const Component& component) {
                         return dynamic_cast<const T*>(&component) != nullptr;
                       },
                       [] {
                         return std::string_view(
                             ComponentRegistry::Shared().TypeOf<std::remove_const_t<T>>().name);
                       }});
  }
}

template <VisitableStruct T>
void VisitField(FieldVisitor& visitor, std::string_view name, T& value) {
  if (!visitor.BeginStruct(name)) return;
  value.Visit(visitor);
  visitor.EndStruct();
}

template <typename T>
void VisitField(FieldVisitor& visitor, std::string_view name, std::vector<T>& values) {
  const std::optional<std::size_t> size = visitor.BeginArray(name, values.size());
  if (!size) return;
  values.resize(*size);
  for (std::size_t index = 0; index < values.size(); ++index) {
    visitor.BeginElement(index);
    VisitField(visitor, "", values[index]);
    visitor.EndElement();
  }
  visitor.EndArray();
}

}  // namespace engine
