/*
 * Finds an icon by a linear scan and returns a reference into the icons vector, valid only until
 * that entry is changed away.
 */
#include "wallet/wallet_icons.h"

#include <algorithm>

#include <fmt/core.h>

namespace corvane {

const std::string& WalletIcons::IconByType(const ICurrencyType<>& type) const {
  const auto found = std::find_if(icons.begin(), icons.end(), [&type](const TypedIcon& entry) {
    return entry.type == type.Name();
  });
  if (found == icons.end()) {
    throw std::out_of_range(fmt::format("WalletIcons: no icon for currency {}", type.Name()));
  }
  return found->icon;
}

}  // namespace corvane
