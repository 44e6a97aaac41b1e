/*
 * Builds the exception text from the caller's words and SDL's last error, with a fallback when SDL
 * reports none.
 */
#include "engine/sdl/sdl_error.h"

#include <SDL2/SDL_error.h>
#include <fmt/core.h>

namespace engine {

void ThrowSdlError(std::string_view what) {
  const char* reason = SDL_GetError();
  throw SdlError(fmt::format("{}: {}", what,
                             reason != nullptr && *reason != '\0' ? reason : "unknown reason"));
}

}  // namespace engine
