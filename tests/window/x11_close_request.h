#pragma once

// Last in a file's includes: Xlib's macros (None, Bool...) must not meet anything else.

#include <memory>

#include <X11/Xlib.h>

namespace window_test {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// What a window manager sends when the user clicks the close button: a WM_PROTOCOLS client
// message naming WM_DELETE_WINDOW. False when the display cannot be reached.
inline bool RequestClose(Window window) {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display.get(), window, False, NoEventMask, &event) == 0) return false;
  XSync(display.get(), False);
  return true;
}

}  // namespace window_test
