#pragma once

#include <string>

#include "core/module_installer.h"

namespace corvane {

// The "Corvane.Ui" module: the window signals and the builder that opens windows.
class UiInstaller final : public ModuleInstaller {
 public:
  [[nodiscard]] std::string Name() const override { return "Corvane.Ui"; }

 protected:
  void InstallBindings() override;
};

}  // namespace corvane
