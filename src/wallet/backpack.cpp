/*
 * Keeps a list of currency and amount pairs; Add and TrySpend tell listeners the currency's new
 * total, not the difference. Lookups by currency go through ContentOf, which creates a missing
 * entry, so even a read can lengthen the list. Refresh empties the list and, when asked, moves it
 * into the wallet, which Inject must have supplied by then.
 */
#include "wallet/backpack.h"

#include <algorithm>

#include "wallet/wallet.h"

namespace corvane {

void Backpack::Inject(Injector& injector) {
  wallet = injector.Get<IWallet>();
}

ListenerId Backpack::AddOnUpdate(std::function<void(const Money&)> listener) {
  return onUpdate.AddListener(std::move(listener));
}

void Backpack::RemoveOnUpdate(ListenerId id) {
  onUpdate.RemoveListener(id);
}

Amount& Backpack::ContentOf(const ICurrencyType<>& currency) {
  const auto found = std::find_if(accounts.begin(), accounts.end(), [&currency](const auto& entry) {
    return entry.first == &currency;
  });
  if (found != accounts.end()) return found->second;
  accounts.emplace_back(&currency, Amount(0));
  return accounts.back().second;
}

void Backpack::Add(const Money& money) {
  Amount& content = ContentOf(money.Type());
  content = content + money.Amount();
  // With 5 held, adding 3 reports 8. `content` is not used after this call, because a listener
  // that makes a new entry can move the vector's storage and leave the reference dangling.
  onUpdate.Dispatch(Money(money.Type(), content));
}

Amount Backpack::GetAmountOf(const ICurrencyType<>& currency) {
  return ContentOf(currency);
}

bool Backpack::HasAmountOf(const Money& money) {
  return GetAmountOf(money.Type()) >= money.Amount();
}

bool Backpack::TrySpend(const Money& money) {
  if (!HasAmountOf(money)) return false;
  Amount& content = ContentOf(money.Type());
  content = content - money.Amount();
  onUpdate.Dispatch(Money(money.Type(), content));
  return true;
}

std::vector<Money> Backpack::GetContent() const {
  std::vector<Money> content;
  content.reserve(accounts.size());
  for (const auto& [currency, amount] : accounts)
    content.emplace_back(*currency, amount);
  return content;
}

std::vector<Money> Backpack::Refresh(bool applyContents) {
  std::vector<Money> content = GetContent();
  // Emptied before the wallet is touched: the loop below runs over the copy, so code reacting to
  // wallet->Add finds nothing left here.
  accounts.clear();
  if (applyContents) {
    for (const Money& item : content) {
      wallet->Add(item, Info);
      onUpdate.Dispatch(Money(item.Type(), 0));
    }
  }
  return content;
}

}  // namespace corvane
