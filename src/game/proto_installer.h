#pragma once

// The "Game.Proto" module: a place in the module list for prototypes. It binds nothing and its
// initializer does nothing.

#include <memory>
#include <string>

#include "core/module_installer.h"

namespace twindle {

class ProtoInstaller final : public corvane::ModuleInstaller {
 public:
  class Initializer final : public corvane::IModuleInitializer {
   public:
    void Prepare() override {}
  };

  [[nodiscard]] std::string Name() const override { return "Game.Proto"; }
  [[nodiscard]] std::shared_ptr<corvane::IModuleInitializer> LogicInitializer() override {
    return std::make_shared<Initializer>();
  }
};

}  // namespace twindle
