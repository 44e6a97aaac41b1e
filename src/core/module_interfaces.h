#pragma once

// What a module gives the application context: how it binds, how it starts, how it checks itself.

#include <memory>
#include <string>

#include "core/build_type.h"
#include "core/module_verification_result.h"
#include "core/priority.h"
#include "di/injector.h"

namespace corvane {

class CommandBinder;
class InjectionBinder;

class IContextInstaller : public IInjectable {
 public:
  virtual void ExecuteAfterBind(InjectionBinder& injectionBinder, CommandBinder& commandBinder) = 0;
};

// Gets its injection points filled, then Prepare, once every module is installed.
class IModuleInitializer : public IInjectable {
 public:
  virtual void Prepare() = 0;
};

class IModuleVerifier {
 public:
  virtual ~IModuleVerifier() = default;
  [[nodiscard]] virtual ModuleVerificationResult Verify() = 0;
};

class IModuleInstaller {
 public:
  virtual ~IModuleInstaller() = default;

  // Null when the module cannot install.
  [[nodiscard]] virtual IContextInstaller* ContextInstaller() = 0;
  // Read once per run; null when the module has nothing to prepare.
  [[nodiscard]] virtual std::shared_ptr<IModuleInitializer> LogicInitializer() = 0;
  [[nodiscard]] virtual IModuleVerifier& Verifier() = 0;
  [[nodiscard]] virtual Priority GetPriority() const = 0;
  [[nodiscard]] virtual BuildType SupportedBuildType() const = 0;
  // The module name shown in logs ("Corvane.Core").
  [[nodiscard]] virtual std::string Name() const = 0;
};

}  // namespace corvane
