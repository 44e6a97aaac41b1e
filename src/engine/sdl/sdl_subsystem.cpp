#include "engine/sdl/sdl_subsystem.h"

#include <SDL2/SDL.h>

#include "engine/sdl/alsa_errors.h"
#include "engine/sdl/sdl_error.h"

namespace engine {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) : flags(flags) {
  // Before SDL's ALSA driver probes for a sound card that may not be there.
  if ((flags & SDL_INIT_AUDIO) != 0) SilenceAlsaErrors();
  if (SDL_InitSubSystem(flags) != 0) ThrowSdlError("Cannot start SDL");
}

SdlSubsystem::~SdlSubsystem() {
  SDL_QuitSubSystem(flags);
  // The last holder gone: let SDL release what SDL_Init itself set up.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace engine
