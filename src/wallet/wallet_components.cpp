/*
 * Registers the wallet's two indicator views in the shared component registry, each under the
 * string that names it in those files.
 */
#include "wallet/wallet_components.h"

#include "engine/scene/component_registry.h"
#include "wallet/currency_indicator.h"
#include "wallet/price_indicator.h"

namespace corvane {

void RegisterWalletComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
  registry.Register<CurrencyIndicator>("CurrencyIndicator");
  registry.Register<PriceIndicator>("PriceIndicator");
}

}  // namespace corvane
