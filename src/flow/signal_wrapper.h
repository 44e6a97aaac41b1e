#pragma once

#include <memory>

#include "di/command.h"
#include "di/injector.h"

namespace twindle {

// Dispatches signal T from inside a sequence. It does not hold the sequence: whatever T's own
// sequence does runs inside this step, and the caller goes on when T's dispatch returns.
template <typename T>
class SignalWrapper final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override { signal = injector.Get<T>(); }
  void Execute() override { signal->Dispatch(); }

 private:
  std::shared_ptr<T> signal;
};

}  // namespace twindle
