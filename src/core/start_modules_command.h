#pragma once

#include <memory>

#include "core/context_installers_holder.h"
#include "di/command.h"

namespace corvane {

class InjectionBinder;

// Fills every module initializer's injection points and prepares it, in installation order.
class StartModulesCommand final : public Command {
 public:
  void Inject(Injector& injector) override;
  void Execute() override;

 private:
  std::shared_ptr<ContextInstallersHolder> holder;
  InjectionBinder* binder = nullptr;
};

}  // namespace corvane
