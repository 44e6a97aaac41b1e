#include "engine/os/stop_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "engine/log/log.h"
#include "engine/log/logged_call.h"

namespace engine {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::atomic<bool> installed = false;
std::atomic<bool> stopRequested = false;
// The pipe is made once and kept for the process: a handler still running on another thread
// while a StopSignals goes never writes to a descriptor that was closed and handed out again.
std::atomic<int> readEnd = -1;
std::atomic<int> writeEnd = -1;
std::array<struct sigaction, kStopSignals.size()> previousActions{};

void OnStopSignal(int /*signal*/) {
  const int savedErrno = errno;
  stopRequested.store(true);
  const char byte = 1;
  // A full pipe holds a wake-up already, so a write that fails loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &byte, 1);
  errno = savedErrno;
}

// False, after a warning, when the process is out of descriptors: then signals only set the flag.
bool PipeReady() {
  static const bool ready = [] {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
      log::Warning(
          "StopSignals: cannot make a pipe ({}), so a stop request cannot end a wait on outside "
          "work early",
          std::generic_category().message(errno));
      return false;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
  }();
  return ready;
}

// Bytes a signal wrote after the last reader stopped would wake the next one for nothing.
void DrainPipe() {
  std::array<char, 64> bytes{};
  while (::read(readEnd.load(), bytes.data(), bytes.size()) > 0) {
  }
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t index = 0; index < kStopSignals.size(); ++index)
    ::sigaction(kStopSignals[index], &action, &previousActions[index]);
}

void RestoreHandlers() {
  for (std::size_t index = 0; index < kStopSignals.size(); ++index)
    ::sigaction(kStopSignals[index], &previousActions[index], nullptr);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop) : onStop(std::move(onStop)) {
  if (installed.exchange(true)) throw std::logic_error("StopSignals: another one is installed");
  stopRequested = false;
  if (PipeReady()) {
    DrainPipe();
    try {
      reader = std::thread([this] { ReadSignals(); });
    } catch (...) {
      installed = false;
      throw;
    }
  }
  InstallHandlers();
}

StopSignals::~StopSignals() {
  RestoreHandlers();
  if (reader.joinable()) {
    closing = true;
    const char byte = 0;
    // A full pipe wakes the reader as well.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &byte, 1);
    reader.join();
  }
  installed = false;
}

const std::atomic<bool>& StopSignals::Requested() const {
  return stopRequested;
}

void StopSignals::ReadSignals() {
  std::array<char, 64> bytes{};
  while (true) {
    pollfd entry{.fd = readEnd.load(), .events = POLLIN, .revents = 0};
    if (::poll(&entry, 1, -1) < 0 && errno != EINTR) return;
    if (::read(entry.fd, bytes.data(), bytes.size()) <= 0) continue;
    if (closing) return;
    CallLogged("Stop signal callback", onStop);
  }
}

}  // namespace engine
