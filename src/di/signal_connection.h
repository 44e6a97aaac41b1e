#pragma once

// Keeps a listener on a signal while it lives: a view holds one and its listener goes with it.

#include <memory>

#include "di/listener_id.h"

namespace corvane {

namespace detail {

// What a connection needs of a signal, whatever its arguments.
class ISignalListeners {
 public:
  virtual ~ISignalListeners() = default;
  virtual void RemoveListener(ListenerId id) = 0;
  [[nodiscard]] virtual bool HasListener(ListenerId id) const = 0;
};

}  // namespace detail

class SignalConnection {
 public:
  SignalConnection() = default;
  // The pointer expires with the signal.
  SignalConnection(std::weak_ptr<detail::ISignalListeners* const> signal, ListenerId id);
  ~SignalConnection();

  SignalConnection(SignalConnection&& other) noexcept;
  SignalConnection& operator=(SignalConnection&& other) noexcept;
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;

  // Removes the listener; nothing when the signal is gone or the listener was removed.
  void Disconnect();
  [[nodiscard]] bool IsConnected() const;

 private:
  std::weak_ptr<detail::ISignalListeners* const> signal;
  ListenerId id;
};

}  // namespace corvane
