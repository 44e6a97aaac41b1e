#pragma once

// Runs a callback at a boundary where one failure must not stop the rest (a frame phase, a
// timer, a queued task, a worker task): whatever it throws is logged as
// "<what> failed: <reason>" and swallowed.

#include <exception>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine {

// The exception's message, or a stand-in for one that is not a std::exception.
[[nodiscard]] inline std::string DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

template <typename Callback>
void CallLogged(std::string_view what, Callback&& callback) {
  try {
    callback();
  } catch (...) {
    log::Error("{} failed: {}", what, DescribeException(std::current_exception()));
  }
}

}  // namespace engine
