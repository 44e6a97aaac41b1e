#pragma once

#include <memory>

#include "core/routine_provider.h"
#include "di/command.h"

namespace twindle {

// Holds its sequence until the next frame.
class WaitFrameCommand final : public corvane::Command {
 public:
  void Inject(corvane::Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<corvane::IRoutineProvider> routines;
};

}  // namespace twindle
