#pragma once

// Every change of every account is announced on one signal of the application; listeners
// filter by currency.

#include <optional>

#include "di/signal.h"
#include "wallet/amount.h"
#include "wallet/currency_type.h"
#include "wallet/transaction_info.h"

namespace corvane {

struct AccountChangedArgs {
  // True when it only reports the loaded state.
  bool IsInitialization = false;
  // The account's currency (a shared instance, alive for the whole run).
  const ICurrencyType<>* Type = nullptr;
  // The balance after the change.
  Amount Value;
  // The amount added, or minus the amount spent; 0 for an initialization.
  Amount Delta;
  Amount TotalSpent;
  // None for an initialization.
  std::optional<corvane::TransactionInfo> TransactionInfo;
};

class AccountValueChanged final : public Signal<AccountChangedArgs> {};

}  // namespace corvane
