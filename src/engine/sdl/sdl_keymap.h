#pragma once

#include <SDL2/SDL_scancode.h>

#include "engine/input/key.h"

namespace engine {

// Scancodes name a key's place on the keyboard, as engine keys do; Unknown for keys the engine
// does not name (keypad, media keys...).
[[nodiscard]] Key KeyFromScancode(SDL_Scancode scancode);

}  // namespace engine
