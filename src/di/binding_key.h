#pragma once

// Tells apart two bindings of one type: a name ("Primary") or an enumeration value. The default
// key is neither, and is what an unnamed binding and an unnamed request use.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "di/type_name.h"

namespace engine {
template <typename E>
struct EnumNameTable;
}  // namespace engine

namespace corvane {

namespace detail {

// Enumerations with an engine::EnumNameTable show their value by name in messages.
template <typename E>
concept NamedEnumeration = requires {
  engine::EnumNameTable<E>::kNames;
};

template <typename E>
std::string DescribeEnumeration(std::int64_t value) {
  if constexpr (NamedEnumeration<E>) {
    for (const auto& entry : engine::EnumNameTable<E>::kNames) {
      if (entry.value == value) return std::string(entry.name);
    }
  }
  return std::string(TypeName<E>()) + "(" + std::to_string(value) + ")";
}

}  // namespace detail

class BindingKey {
 public:
  BindingKey() = default;
  BindingKey(const char* name) : BindingKey(std::string_view(name)) {}       // NOLINT
  BindingKey(std::string_view name) : kind(Kind::Name), name(name) {}        // NOLINT
  BindingKey(std::string name) : kind(Kind::Name), name(std::move(name)) {}  // NOLINT

  template <typename E>
  requires std::is_enum_v<E> BindingKey(E value)  // NOLINT
      : kind(Kind::Enumeration),
        enumeration(&typeid(E)),
        value(static_cast<std::int64_t>(value)),
        describe(&detail::DescribeEnumeration<E>) {}

  [[nodiscard]] bool IsDefault() const { return kind == Kind::Default; }
  // As messages show it: the name, or the enumeration value's name.
  [[nodiscard]] std::string Text() const;

  [[nodiscard]] bool operator==(const BindingKey& other) const;

 private:
  enum class Kind : std::uint8_t { Default, Name, Enumeration };

  Kind kind = Kind::Default;
  std::string name;
  const std::type_info* enumeration = nullptr;
  std::int64_t value = 0;
  std::string (*describe)(std::int64_t) = nullptr;
};

// "twindle::IAds", or "twindle::IAds named \"Rewarded\"".
[[nodiscard]] std::string DescribeBinding(std::string_view typeName, const BindingKey& key);

}  // namespace corvane
