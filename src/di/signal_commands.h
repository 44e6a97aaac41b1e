#pragma once

// Joins a signal to its command sequence: the signal runs it after its listeners. The sequence
// keeps the signal alive so that it can detach itself when it goes.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "di/binding_error.h"
#include "di/command_sequence.h"
#include "di/injected_arguments.h"
#include "di/signal.h"

namespace corvane {

template <typename... Args>
class SignalCommands final : public CommandSequence, public ISignalCommands<Args...> {
 public:
  // Throws BindingError when the signal already has commands.
  SignalCommands(InjectionBinder& binder, std::string_view signalName,
                 std::shared_ptr<Signal<Args...>> signal)
      : CommandSequence(binder, signalName), signal(std::move(signal)) {
    if (this->signal->Commands() != nullptr)
      throw BindingError(std::string(signalName) + " is already bound to commands");
    this->signal->SetCommands(this);
  }

  ~SignalCommands() override {
    if (signal != nullptr && signal->Commands() == this) signal->SetCommands(nullptr);
  }

  [[nodiscard]] bool HasCommands() const override { return !IsEmpty(); }

  void Run(const Args&... args) override {
    InjectedArguments arguments;
    (arguments.Add<std::remove_cvref_t<Args>>(args), ...);
    Start(std::move(arguments));
  }

  // A signal not owned here (bound by reference) may go first.
  void ForgetSignal() override { signal = nullptr; }

 private:
  std::shared_ptr<Signal<Args...>> signal;
};

namespace detail {

template <typename... Args>
std::type_identity<SignalCommands<Args...>> CommandsOf(const Signal<Args...>*);

}  // namespace detail

// The sequence type of a signal class S.
template <typename S>
using SignalCommandsOf = typename decltype(detail::CommandsOf(std::declval<const S*>()))::type;

template <typename S>
concept SignalClass = requires(const S* signal) {
  detail::CommandsOf(signal);
};

}  // namespace corvane
