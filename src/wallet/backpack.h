#pragma once

// Money collected apart from the wallet and moved into it in one go. Not saved.

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "di/injector.h"
#include "di/listener_id.h"
#include "di/signal.h"
#include "wallet/money.h"

namespace corvane {

class IWallet;

class IBackpack {
 public:
  virtual ~IBackpack() = default;

  // With the new content of one currency.
  virtual ListenerId AddOnUpdate(std::function<void(const Money&)> listener) = 0;
  virtual void RemoveOnUpdate(ListenerId id) = 0;

  virtual void Add(const Money& money) = 0;
  // The content, making an entry of 0 when there is none.
  [[nodiscard]] virtual Amount GetAmountOf(const ICurrencyType<>& currency) = 0;
  [[nodiscard]] virtual bool HasAmountOf(const Money& money) = 0;
  // False, changing nothing, when the content does not suffice.
  virtual bool TrySpend(const Money& money) = 0;
  // One Money per currency entry, in the order they came.
  [[nodiscard]] virtual std::vector<Money> GetContent() const = 0;
  // Takes the content and empties the backpack; with `applyContents`, adds it to the wallet.
  virtual std::vector<Money> Refresh(bool applyContents) = 0;
};

class Backpack final : public IBackpack {
 public:
  static constexpr std::string_view Info = "Backpack";

  void Inject(Injector& injector);

  ListenerId AddOnUpdate(std::function<void(const Money&)> listener) override;
  void RemoveOnUpdate(ListenerId id) override;

  void Add(const Money& money) override;
  [[nodiscard]] Amount GetAmountOf(const ICurrencyType<>& currency) override;
  [[nodiscard]] bool HasAmountOf(const Money& money) override;
  bool TrySpend(const Money& money) override;
  [[nodiscard]] std::vector<Money> GetContent() const override;
  std::vector<Money> Refresh(bool applyContents) override;

 private:
  [[nodiscard]] Amount& ContentOf(const ICurrencyType<>& currency);

  std::shared_ptr<IWallet> wallet;
  std::vector<std::pair<const ICurrencyType<>*, Amount>> accounts;
  Signal<Money> onUpdate;
};

}  // namespace corvane
