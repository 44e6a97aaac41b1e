#pragma once

// Binds command sequences to signal classes:
//   commandBinder.Bind<PrepareLevel>().To<LoadLevelCommand>().To<ShowLevelCommand>().InSequence();
// Held runs, and the commands holding them, go with it; a run whose injection binder is gone
// continues nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "di/binding_error.h"
#include "di/command_binding.h"
#include "di/command_sequence.h"
#include "di/injection_binder.h"
#include "di/signal_commands.h"
#include "di/type_name.h"

namespace corvane {

class CommandBinder {
 public:
  explicit CommandBinder(InjectionBinder& binder) : binder(&binder) {}
  // Sequences go last bound first.
  ~CommandBinder();

  CommandBinder(const CommandBinder&) = delete;
  CommandBinder& operator=(const CommandBinder&) = delete;

  // Binds S in the injection binder as a singleton when it is not bound yet, so S is injectable
  // even with no command. Throws BindingError ("<S> is already bound to commands") when S has a
  // sequence already.
  template <typename S>
  CommandBinding Bind() {
    static_assert(SignalClass<S>, "Bind<S>: S must derive from corvane::Signal");
    using Commands = SignalCommandsOf<S>;
    if (Find(typeid(S)) != nullptr)
      throw BindingError(std::string(TypeName<S>()) + " is already bound to commands");
    if (!binder->HasBinding<S>()) binder->Bind<S>().ToSingleton();
    auto commands = std::make_shared<Commands>(*binder, TypeName<S>(), binder->GetInstance<S>());
    CommandSequence& sequence = *commands;
    sequences.emplace_back(std::type_index(typeid(S)), std::move(commands));
    return CommandBinding(sequence);
  }

  // Drops the sequence with its held runs. False when S had none.
  template <typename S>
  bool Unbind() {
    return Remove(typeid(S));
  }

  // See CommandSequence::SetStopHandler. A signal without commands has no runs to watch.
  template <typename S>
  void OnRunStopped(std::function<void(const std::string& reason)> handler) {
    if (CommandSequence* sequence = Find(typeid(S))) sequence->SetStopHandler(std::move(handler));
  }

  [[nodiscard]] std::size_t HeldRunCount() const;

 private:
  [[nodiscard]] CommandSequence* Find(const std::type_info& signal) const;
  bool Remove(const std::type_info& signal);

  InjectionBinder* binder;
  std::vector<std::pair<std::type_index, std::shared_ptr<CommandSequence>>> sequences;
};

}  // namespace corvane
