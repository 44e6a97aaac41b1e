/*
 * Builds accounts from a save or a starting amount and injects each one before returning it.
 * Inject has to run before either Create, since both work through the stored binder.
 */
#include "wallet/account_factory.h"

#include "di/injection_binder.h"
#include "wallet/money_factory.h"

namespace corvane {

void InjectingAccountFactory::Inject(Injector& injector) {
  binder = &injector.Binder();
}

std::shared_ptr<Account> InjectingAccountFactory::Create(const AccountSaveModel& saveModel) {
  // Needed only while the constructor resolves the saved currency; the account does not keep it.
  const auto factory = binder->GetInstance<MoneyFactory>();
  auto account = std::make_shared<Account>(saveModel, *factory);
  binder->GetInjector().Inject(*account);
  return account;
}

std::shared_ptr<Account> InjectingAccountFactory::Create(const ICurrencyType<>& currency,
                                                         std::int32_t amount) {
  auto account = std::make_shared<Account>(currency, amount);
  binder->GetInjector().Inject(*account);
  return account;
}

}  // namespace corvane
