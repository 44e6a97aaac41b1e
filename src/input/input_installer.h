#pragma once

#include "core/module_installer.h"

namespace twindle {

// The input provider and the debug hot-key registry, each one shared instance.
class InputInstaller final : public corvane::ModuleInstaller {
 public:
  // Nothing to prepare: the provider starts listening when it is first asked for.
  class Initializer final : public corvane::IModuleInitializer {
   public:
    void Prepare() override {}
  };

  [[nodiscard]] std::string Name() const override { return "Hollinworks.Input"; }
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>();
  }

 protected:
  void InstallBindings() override;
};

}  // namespace twindle
