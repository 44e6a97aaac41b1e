/*
 * Declares the installer that carries the core module's own bindings.
 */
#pragma once

#include "core/module_installer.h"

namespace corvane {

class CoreInstaller final : public ModuleInstaller {
 public:
  [[nodiscard]] std::string Name() const override { return "Corvane.Core"; }
  // Highest (5) comes before the inherited default, Simple (100).
  [[nodiscard]] Priority GetPriority() const override { return Priority::Highest; }

 protected:
  void InstallBindings() override;
};

}  // namespace corvane
