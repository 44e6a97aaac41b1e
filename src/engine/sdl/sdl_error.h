#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A failed SDL call: "<what>: <SDL's reason>".
class SdlError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws SdlError with SDL_GetError() appended.
[[noreturn]] void ThrowSdlError(std::string_view what);

}  // namespace engine
