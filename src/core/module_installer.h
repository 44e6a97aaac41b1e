#pragma once

#include <vector>

#include "core/module_interfaces.h"

namespace corvane {

// The usual module installer: it is its own context installer and verifier. A module overrides
// Name, and InstallBindings() to register its bindings (called from ExecuteAfterBind).
class ModuleInstaller : public IModuleInstaller, public IContextInstaller, public IModuleVerifier {
 public:
  [[nodiscard]] IContextInstaller* ContextInstaller() override { return this; }
  [[nodiscard]] std::shared_ptr<IModuleInitializer> LogicInitializer() override { return nullptr; }
  [[nodiscard]] IModuleVerifier& Verifier() override { return *this; }
  [[nodiscard]] Priority GetPriority() const override { return Priority::Simple; }
  [[nodiscard]] BuildType SupportedBuildType() const override { return BuildType::Any; }

  // Stores the binders, then lets the module bind.
  void ExecuteAfterBind(InjectionBinder& injectionBinder, CommandBinder& commandBinder) final;
  // Every failing check of FindModuleErrors, their texts together.
  [[nodiscard]] ModuleVerificationResult Verify() override;

 protected:
  // One result per check.
  [[nodiscard]] virtual std::vector<ModuleVerificationResult> FindModuleErrors();
  virtual void InstallBindings() {}

  [[nodiscard]] InjectionBinder& GetInjectionBinder() const;
  [[nodiscard]] CommandBinder& GetCommandBinder() const;

 private:
  InjectionBinder* injectionBinder = nullptr;
  CommandBinder* commandBinder = nullptr;
};

}  // namespace corvane
