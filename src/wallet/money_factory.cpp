/*
 * Keeps the registered currencies by class and by name, both maps pointing at the same shared
 * objects. Add fills the maps and the name list together; Create and TypeOf only read them. A
 * failed lookup by name ends in ThrowNotFound, whose message lists the names that would have
 * worked.
 */
#include "wallet/money_factory.h"

#include <fmt/core.h>

#include "di/type_name.h"

namespace corvane {

Money MoneyFactory::Create(const ICurrencyType<>& currency, Amount amount) const {
  // For a reference to a polymorphic object, typeid gives the class of the object itself, not
  // ICurrencyType<>.
  const auto found = currencies.find(typeid(currency));
  if (found == currencies.end()) {
    throw CurrencyNotFoundError(
        fmt::format("No currency of class {} is registered", DemangledTypeName(typeid(currency))));
  }
  // A second object of a registered class gets past the class lookup, but it would not match the
  // shared one where currencies are compared by address.
  if (found->second != &currency) {
    throw std::logic_error(
        "You should only use the reference to ICurrencyType provided by SingleInstance "
        "property.");
  }
  return Money(*found->second, amount);
}

const ICurrencyType<>& MoneyFactory::TypeOf(std::string_view typeName) const {
  const auto found = currenciesByName.find(typeName);
  if (found == currenciesByName.end()) ThrowNotFound();
  return *found->second;
}

std::vector<std::string> MoneyFactory::Names() const {
  return registrationOrder;
}

void MoneyFactory::Add(const std::type_info& type, const ICurrencyType<>& instance) {
  const std::string name(instance.Name());
  // Both duplicates are looked for before the first emplace, so a refusal leaves the two maps and
  // the name list in step.
  if (currencies.contains(type)) {
    throw std::invalid_argument(
        fmt::format("The currency class {} is registered already", DemangledTypeName(type)));
  }
  if (currenciesByName.contains(name)) {
    throw std::invalid_argument(fmt::format("A currency named \"{}\" is registered already", name));
  }
  currencies.emplace(type, &instance);
  currenciesByName.emplace(name, &instance);
  registrationOrder.push_back(name);
}

void MoneyFactory::ThrowNotFound() const {
  if (registrationOrder.empty()) {
    throw CurrencyNotFoundError(
        "No such currency found, and no currency is registered: add one using Register "
        "method.");
  }
  std::string names;
  for (const std::string& name : registrationOrder) {
    if (!names.empty()) names += ", ";
    names += "\"" + name + "\"";
  }
  throw CurrencyNotFoundError("No such currency found. Try these: " + names +
                              ", or add new currency using Register method.");
}

}  // namespace corvane
