#pragma once

#include "core/module_installer.h"

namespace twindle {

// The start-up sequence, the splash, the scenes and the commands that switch between them.
class GameFlowInstaller final : public corvane::ModuleInstaller {
 public:
  [[nodiscard]] std::string Name() const override { return "Game.Flow"; }

 protected:
  void InstallBindings() override;
};

}  // namespace twindle
