#pragma once

// What every fuzz target shares.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

[[nodiscard]] inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken promise the sanitizers cannot see: says which, then stops the run as a crash would,
// so that libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz
