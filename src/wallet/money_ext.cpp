/*
 * Holds a process-wide weak reference to the money factory. SetFactory replaces it, and Factory
 * locks it, so the returned pointer keeps the factory alive while a caller uses it.
 */
#include "wallet/money_ext.h"

#include <stdexcept>

namespace corvane {

namespace {

std::weak_ptr<MoneyFactory>& FactorySlot() {
  static std::weak_ptr<MoneyFactory> factory;
  return factory;
}

}  // namespace

void MoneyExt::SetFactory(const std::shared_ptr<MoneyFactory>& factory) {
  FactorySlot() = factory;
}

std::shared_ptr<MoneyFactory> MoneyExt::Factory() {
  auto factory = FactorySlot().lock();
  if (factory == nullptr) {
    throw std::logic_error("MoneyExt: no money factory; the wallet module sets it at installation");
  }
  return factory;
}

}  // namespace corvane
