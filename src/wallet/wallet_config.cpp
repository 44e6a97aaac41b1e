/*
 * Reads a new player's starting amounts, handing ReadConfigInt32 each value with its path, such as
 * "wallet_defaults: currencies/Coin".
 */
#include "wallet/wallet_config.h"

#include <nlohmann/json.hpp>

#include "configs/config_parser.h"

namespace corvane {

void from_json(const nlohmann::json& json, WalletDefaults& defaults) {
  if (!json.is_object()) throw ConfigParseError("wallet_defaults: expected a JSON object");
  // Cleared before the look-up, so that a missing "currencies" also drops amounts from an earlier
  // read.
  defaults.Currencies.clear();
  const auto currencies = json.find("currencies");
  if (currencies == json.end()) return;
  if (!currencies->is_object()) {
    throw ConfigParseError("wallet_defaults: \"currencies\" must be an object of amounts");
  }
  for (const auto& [name, amount] : currencies->items()) {
    defaults.Currencies[name] = ReadConfigInt32(amount, "wallet_defaults: currencies/" + name);
  }
}

}  // namespace corvane
