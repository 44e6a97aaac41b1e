/*
 * Ties a listener's removal to the end of its connection, through a weak pointer that expires with
 * the signal.
 */
#include "di/signal_connection.h"

#include <utility>

namespace corvane {

SignalConnection::SignalConnection(std::weak_ptr<detail::ISignalListeners* const> signal,
                                   ListenerId id)
    : signal(std::move(signal)), id(id) {}

SignalConnection::~SignalConnection() {
  Disconnect();
}

SignalConnection::SignalConnection(SignalConnection&& other) noexcept
    : signal(std::move(other.signal)), id(std::exchange(other.id, {})) {}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
  if (this == &other) return *this;
  // Overwriting the fields first would leave the old listener on its signal with nothing to remove
  // it.
  Disconnect();
  signal = std::move(other.signal);
  id = std::exchange(other.id, {});
  return *this;
}

void SignalConnection::Disconnect() {
  const auto listeners = signal.lock();
  // Cleared before RemoveListener runs, so a listener whose destructor calls Disconnect again
  // finds nothing to do.
  signal.reset();
  if (listeners != nullptr) (*listeners)->RemoveListener(std::exchange(id, {}));
  id = {};
}

bool SignalConnection::IsConnected() const {
  const auto listeners = signal.lock();
  return listeners != nullptr && (*listeners)->HasListener(id);
}

}  // namespace corvane
