#pragma once

// The configuration the wallet reads: a new player's starting amounts, from the JSON entry
// "wallet_defaults" ({"currencies": {"Coin": 100}}).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "configs/config_property.h"

namespace corvane {

struct WalletDefaults {
  // By currency name. The configuration's JSON reaches here with its keys sorted, so this is
  // the order of a new player's accounts.
  std::map<std::string, std::int32_t> Currencies;
};

// A missing "currencies" is none; anything but an object of whole numbers that fit 32 bits
// throws ConfigParseError.
void from_json(const nlohmann::json& json, WalletDefaults& defaults);

class WalletConfig {
 public:
  corvane::ConfigJsonProperty<WalletDefaults> Defaults{"Defaults", {.Key = "wallet_defaults"}};
  std::vector<corvane::IConfigProperty*> ConfigProperties() { return {&Defaults}; }
};

}  // namespace corvane
