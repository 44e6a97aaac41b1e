#pragma once

// A button that shows or hides a group of objects together, keeping the last state under
// "Switcher" + id in the key-value store; or, when only for debugging, hides them and itself.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "di/injectable.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"

namespace engine {
class KeyValueStore;
}

namespace corvane {

class EnableSwitcher final : public engine::Component, public IInjectable {
 public:
  static constexpr std::string_view kKeyPrefix = "Switcher";

  void Visit(engine::FieldVisitor& visitor) override;
  void Inject(Injector& injector) override;

  // Every object of the list active or not, and the state stored.
  void SwitchTo(bool active);
  [[nodiscard]] std::string Key() const { return std::string(kKeyPrefix) + id; }

  std::vector<engine::Ref<engine::Object>> listToSwitch;
  bool onlyInDebug = false;
  std::string id;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SwitchToOpposite();

  std::shared_ptr<engine::KeyValueStore> store;
  engine::Ref<engine::ui::Button> button;
  std::uint64_t clickListener = 0;
};

}  // namespace corvane
