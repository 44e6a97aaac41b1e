/*
 * Keeps the configuration objects waiting to be filled, comparing exact types so that the first
 * object of a class stays and later ones are dropped.
 */
#include "configs/configurable_provider.h"

#include <algorithm>

namespace corvane {

void ConfigurableProvider::AddObjectToConfigure(Configurable configurable) {
  const bool known =
      std::any_of(configurables.begin(), configurables.end(),
                  [&](const Configurable& existing) { return existing.type == configurable.type; });
  if (!known) configurables.push_back(std::move(configurable));
}

}  // namespace corvane
