#pragma once

// Runs a callback at a boundary where one failure must not stop the rest (a frame phase, a
// timer, a queued task, a worker task): whatever it throws is logged as
// "<what> failed: <reason>" and swallowed.

#include <exception>
#include <string_view>

#include "engine/log.h"

namespace engine {

template <typename Callback>
void CallLogged(std::string_view what, Callback&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    log::Error("{} failed: {}", what, error.what());
  } catch (...) {
    log::Error("{} failed: an exception that is not a std::exception", what);
  }
}

}  // namespace engine
