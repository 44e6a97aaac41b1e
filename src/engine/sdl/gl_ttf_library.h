#pragma once

// SDL_ttf held open while this object lives. SDL_ttf counts initialisations, so several owners
// are fine; fonts opened under one must be closed before it goes.

namespace engine {

class TtfLibrary {
 public:
  // Throws SdlError when SDL_ttf cannot start.
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
};

}  // namespace engine
