#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/module_interfaces.h"

namespace corvane {

// What the installation left for the start: every module's initializer and the active modules'
// names, in installation order.
class ContextInstallersHolder {
 public:
  // Reads each installer's LogicInitializer once, dropping empty ones.
  explicit ContextInstallersHolder(std::span<IModuleInstaller* const> installers);

  [[nodiscard]] std::vector<std::shared_ptr<IModuleInitializer>> LogicInitializer() const {
    return logicInitializer;
  }
  [[nodiscard]] const std::vector<std::string>& ActiveAddons() const { return activeAddons; }

 private:
  std::vector<std::shared_ptr<IModuleInitializer>> logicInitializer;
  std::vector<std::string> activeAddons;
};

}  // namespace corvane
