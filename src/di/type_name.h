#pragma once

// Readable qualified type names ("twindle::LevelProvider") for messages. They are read from the
// compiler's function signature at compile time; g++ writes an anonymous namespace as
// "{anonymous}" where clang and the demangler write "(anonymous namespace)", so that spelling is
// rewritten and both compilers give the same text for classes and enumerations.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

namespace corvane {

namespace detail {

template <typename T>
constexpr std::string_view SignatureOf() {
  return __PRETTY_FUNCTION__;
}

// g++: "... SignatureOf() [with T = twindle::Level; std::string_view = ...]";
// clang: "... SignatureOf() [T = twindle::Level]".
constexpr std::string_view ExtractTypeName(std::string_view signature) {
  constexpr std::string_view marker = "T = ";
  const std::size_t start = signature.find(marker) + marker.size();
  std::size_t end = signature.find(';', start);
  if (end == std::string_view::npos) end = signature.rfind(']');
  return signature.substr(start, end - start);
}

inline constexpr std::string_view kGnuAnonymousNamespace = "{anonymous}";
inline constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";

constexpr std::size_t NormalizedLength(std::string_view raw) {
  std::size_t length = 0;
  for (std::size_t index = 0; index < raw.size();) {
    if (raw.substr(index, kGnuAnonymousNamespace.size()) == kGnuAnonymousNamespace) {
      length += kAnonymousNamespace.size();
      index += kGnuAnonymousNamespace.size();
    } else {
      ++length;
      ++index;
    }
  }
  return length;
}

template <std::size_t Length>
constexpr std::array<char, Length> Normalize(std::string_view raw) {
  std::array<char, Length> text{};
  std::size_t written = 0;
  for (std::size_t index = 0; index < raw.size();) {
    if (raw.substr(index, kGnuAnonymousNamespace.size()) == kGnuAnonymousNamespace) {
      for (const char character : kAnonymousNamespace)
        text[written++] = character;
      index += kGnuAnonymousNamespace.size();
    } else {
      text[written++] = raw[index++];
    }
  }
  return text;
}

template <typename T>
struct TypeNameText {
  static constexpr std::string_view raw = ExtractTypeName(SignatureOf<T>());
  static constexpr auto text = Normalize<NormalizedLength(raw)>(raw);
};

}  // namespace detail

template <typename T>
[[nodiscard]] constexpr std::string_view TypeName() {
  return {detail::TypeNameText<T>::text.data(), detail::TypeNameText<T>::text.size()};
}

// The same text for a type known only at run time (an object injected through its base).
[[nodiscard]] std::string DemangledTypeName(const std::type_info& type);

}  // namespace corvane
