/*
 * Binds the wallet's services as singletons and adds two ready-made values, the money factory and
 * the icon table. InstallBindings loads the icons through the resources that Inject stores, so
 * Inject has to run first.
 */
#include "wallet/wallet_installer.h"

#include <exception>

#include "di/injection_binder.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "wallet/account_factory.h"
#include "wallet/account_value_changed.h"
#include "wallet/backpack.h"
#include "wallet/icons.h"
#include "wallet/money_ext.h"
#include "wallet/money_factory.h"
#include "wallet/wallet.h"
#include "wallet/wallet_icons.h"

namespace corvane {

void WalletInstaller::WalletInitializer::Inject(Injector& injector) {
  wallet = injector.Get<IWallet>();
}

void WalletInstaller::Inject(Injector& injector) {
  resources = injector.Get<engine::Resources>();
}

void WalletInstaller::InstallBindings() {
  InjectionBinder& injection = GetInjectionBinder();
  injection.Bind<IWallet>().To<Wallet>().ToSingleton();
  injection.Bind<IBackpack>().To<Backpack>().ToSingleton();
  injection.Bind<AccountValueChanged>().ToSingleton();
  injection.Bind<IAccountFactory>().To<InjectingAccountFactory>().ToSingleton();
  const auto moneyFactory = std::make_shared<MoneyFactory>();
  // The injector and MoneyExt are given the same instance, so both ways of reaching the factory
  // see one state.
  injection.Bind<MoneyFactory>().ToValue(moneyFactory);
  MoneyExt::SetFactory(moneyFactory);
  BindWalletIcons();
}

void WalletInstaller::BindWalletIcons() {
  std::shared_ptr<const WalletIcons> icons;
  // A failed load does not stop the installation. After an exception icons stays null, so both
  // errors are logged and an empty table is bound, whose IconByType throws for every currency.
  try {
    icons = Icons::Register<WalletIcons>(*resources);
  } catch (const std::exception& error) {
    engine::log::Error("Wallet: the icon table {} is unreadable: {}", WalletIcons::kResourcePath,
                       error.what());
  }
  if (icons == nullptr)
    engine::log::Error("Wallet: no icon table at {}", WalletIcons::kResourcePath);
  // A copy: the loaded one stays as the resource cache holds it.
  GetInjectionBinder().Bind<WalletIcons>().ToValue(
      icons != nullptr ? std::make_shared<WalletIcons>(*icons) : std::make_shared<WalletIcons>());
}

}  // namespace corvane
