/*
 * Translates SDL scancodes to engine keys, by offset for the runs that both enumerations share and
 * through a switch for the keys that stand alone. Unknown serves both as "not in this run" between
 * the helpers and as the final answer for a key without a name.
 */
#include "engine/sdl/sdl_keymap.h"

namespace engine {

namespace {

// Letters, digits 1-9 and F1-F12 are runs in both enumerations.
Key InRun(SDL_Scancode scancode, SDL_Scancode first, SDL_Scancode last, Key firstKey) {
  if (scancode < first || scancode > last) return Key::Unknown;
  // SDL_SCANCODE_D lies 3 past SDL_SCANCODE_A, so it gives the key 3 past Key::A. Inserting or
  // reordering keys within a run of Key would silently shift the results.
  return static_cast<Key>(static_cast<int>(firstKey) + (scancode - first));
}

Key SingleKey(SDL_Scancode scancode) {
  switch (scancode) {
    // SDL puts 0 after 9 rather than before 1, so it is mapped apart from the run of digits.
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

}  // namespace

Key KeyFromScancode(SDL_Scancode scancode) {
  // The runs do not overlap, so at most one of the three lookups finds a key and their order does
  // not matter.
  for (const Key key : {InRun(scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A),
                        InRun(scancode, SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Digit1),
                        InRun(scancode, SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1)}) {
    if (key != Key::Unknown) return key;
  }
  return SingleKey(scancode);
}

}  // namespace engine
