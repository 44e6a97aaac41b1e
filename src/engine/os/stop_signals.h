#pragma once

// SIGINT and SIGTERM as a stop request, while a StopSignals lives. The handler only sets a flag
// and writes a byte to a pipe, both safe inside a signal handler; a thread of its own reads the
// pipe and calls `onStop`, which may do what a handler may not (wake a condition variable). The
// first signal of each kind puts back the default action, so that a second Ctrl+C ends a run
// that does not stop by itself. One at a time in a process.

#include <atomic>
#include <functional>
#include <thread>

namespace engine {

class StopSignals {
 public:
  // Throws std::logic_error while another one lives. `onStop` runs on the reading thread after
  // each signal (once for signals that come together); what it throws is logged. In a process
  // out of descriptors there is no pipe: a warning says so, and signals only set the flag.
  explicit StopSignals(std::function<void()> onStop);
  // Puts back the handlers that were there before.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Set by the first signal, never cleared.
  [[nodiscard]] const std::atomic<bool>& Requested() const;

 private:
  void ReadSignals();

  std::function<void()> onStop;
  std::atomic<bool> closing = false;
  std::thread reader;
};

}  // namespace engine
