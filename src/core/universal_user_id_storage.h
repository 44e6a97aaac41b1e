#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "di/injector.h"

namespace engine {
class KeyValueStore;
}

namespace corvane {

class IUniversalUserIdStorage {
 public:
  virtual ~IUniversalUserIdStorage() = default;
  [[nodiscard]] virtual const std::string& Uuid() const = 0;
};

// The installation's id, kept in the settings store: made once, then reused on every start.
class KeyValueUniversalUserIdStorage final : public IUniversalUserIdStorage {
 public:
  static constexpr std::string_view kKey = "corvane.core.uuid";

  void Inject(Injector& injector);
  void PostConstruct();

  [[nodiscard]] const std::string& Uuid() const override { return uuid; }

 private:
  std::shared_ptr<engine::KeyValueStore> store;
  std::string uuid;
};

}  // namespace corvane
