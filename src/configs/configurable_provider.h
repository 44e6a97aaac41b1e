#pragma once

#include <vector>

#include "configs/configurable_types.h"

namespace corvane {

class IConfigurableProvider {
 public:
  virtual ~IConfigurableProvider() = default;
  // A copy, in registration order.
  [[nodiscard]] virtual std::vector<Configurable> Configurables() const = 0;
  // Appends, unless an object of exactly the same class is there already.
  virtual void AddObjectToConfigure(Configurable configurable) = 0;
};

class ConfigurableProvider final : public IConfigurableProvider {
 public:
  [[nodiscard]] std::vector<Configurable> Configurables() const override { return configurables; }
  void AddObjectToConfigure(Configurable configurable) override;

 private:
  std::vector<Configurable> configurables;
};

}  // namespace corvane
