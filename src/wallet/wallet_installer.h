#pragma once

// The "Corvane.Wallet" module: the money registry, the wallet and its accounts' signal, the
// backpack, and the wallet's icon table.

#include <memory>

#include "core/module_installer.h"

namespace engine {
class Resources;
}

namespace corvane {

class IWallet;

class WalletInstaller final : public ModuleInstaller {
 public:
  // Makes the wallet, so that it is an owner of saved state when the save is applied.
  class WalletInitializer final : public IModuleInitializer {
   public:
    void Inject(Injector& injector) override;
    void Prepare() override {}

   private:
    std::shared_ptr<IWallet> wallet;
  };

  [[nodiscard]] std::string Name() const override { return "Corvane.Wallet"; }
  [[nodiscard]] std::shared_ptr<IModuleInitializer> LogicInitializer() override {
    return std::make_shared<WalletInitializer>();
  }
  void Inject(Injector& injector) override;

 protected:
  void InstallBindings() override;

 private:
  void BindWalletIcons();

  std::shared_ptr<engine::Resources> resources;
};

}  // namespace corvane
