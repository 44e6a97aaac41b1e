#pragma once

#include <cstdint>
#include <memory>

#include "wallet/account.h"

namespace corvane {

class InjectionBinder;

// Accounts with their signal filled.
class IAccountFactory {
 public:
  virtual ~IAccountFactory() = default;
  // Throws CurrencyNotFoundError when the saved currency is not registered.
  [[nodiscard]] virtual std::shared_ptr<Account> Create(const AccountSaveModel& saveModel) = 0;
  [[nodiscard]] virtual std::shared_ptr<Account> Create(const ICurrencyType<>& currency,
                                                        std::int32_t amount) = 0;
};

class InjectingAccountFactory final : public IAccountFactory {
 public:
  void Inject(Injector& injector);

  [[nodiscard]] std::shared_ptr<Account> Create(const AccountSaveModel& saveModel) override;
  [[nodiscard]] std::shared_ptr<Account> Create(const ICurrencyType<>& currency,
                                                std::int32_t amount) override;

 private:
  // The application context's, which outlives every service it made.
  InjectionBinder* binder = nullptr;
};

}  // namespace corvane
