/*
 * Starts SDL_ttf on construction, throwing on failure, and quits it on destruction.
 */
#include "engine/sdl/gl_ttf_library.h"

#include <SDL2/SDL_ttf.h>

#include "engine/sdl/sdl_error.h"

namespace engine {

TtfLibrary::TtfLibrary() {
  if (TTF_Init() != 0) ThrowSdlError("Cannot start SDL_ttf");
}

TtfLibrary::~TtfLibrary() {
  TTF_Quit();
}

}  // namespace engine
