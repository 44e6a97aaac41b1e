#pragma once

// The chain that fills a signal's commands: commandBinder.Bind<S>().To<A>().To<B>().InSequence().

#include <memory>
#include <type_traits>

#include "di/command.h"
#include "di/command_sequence.h"
#include "di/injector.h"
#include "di/type_name.h"

namespace corvane {

class CommandBinding {
 public:
  explicit CommandBinding(CommandSequence& sequence) : sequence(&sequence) {}

  // Appends a command class: each run makes a new C, injects it and calls Execute.
  template <typename C>
  CommandBinding& To() {
    static_assert(std::is_base_of_v<Command, C>, "To<C>: C must derive from corvane::Command");
    static_assert(std::is_default_constructible_v<C>,
                  "To<C>: C is made with its default constructor");
    sequence->Add({TypeName<C>(), &Make<C>, &InjectAs<C>});
    return *this;
  }

  CommandBinding& InSequence() {
    sequence->SetInSequence(true);
    return *this;
  }

 private:
  template <typename C>
  static std::shared_ptr<Command> Make() {
    return std::make_shared<C>();
  }

  template <typename C>
  static void InjectAs(Injector& injector, Command& command) {
    injector.Inject(static_cast<C&>(command));
  }

  CommandSequence* sequence;
};

}  // namespace corvane
