#include "util/enable_switcher.h"

#include "di/injector.h"
#include "engine/log/log.h"
#include "engine/scene/field_visitor.h"
#include "engine/storage/key_value_store.h"
#include "util/stored_value.h"

namespace corvane {

void EnableSwitcher::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "listToSwitch", listToSwitch);
  engine::VisitField(visitor, "onlyInDebug", onlyInDebug);
  engine::VisitField(visitor, "id", id);
}

void EnableSwitcher::Inject(Injector& injector) {
  store = injector.Get<engine::KeyValueStore>();
}

void EnableSwitcher::Start() {
  if (onlyInDebug) {
    SwitchTo(false);
    GetObject().SetActive(false);
    return;
  }
  if (listToSwitch.empty()) return;
  auto* found = GetComponent<engine::ui::Button>();
  if (found == nullptr) {
    engine::log::Warning("EnableSwitcher: '{}' has no button to switch with", GetObject().Name());
    return;
  }
  button = found;
  clickListener = found->onClick.AddListener([this] { SwitchToOpposite(); });
}

void EnableSwitcher::OnDestroy() {
  if (auto* found = button.Get()) found->onClick.RemoveListener(clickListener);
}

void EnableSwitcher::SwitchTo(bool active) {
  for (const engine::Ref<engine::Object>& each : listToSwitch) {
    if (auto* object = each.Get()) object->SetActive(active);
  }
  // Without the container (a scene played on its own) there is nowhere to keep the state.
  if (store == nullptr) return;
  store->SetString(Key(), stored_value_detail::BoolText(active));
  // A failed save logs its reason and keeps the value for the next one.
  store->Save();
}

void EnableSwitcher::SwitchToOpposite() {
  const engine::Object* first = listToSwitch.front().Get();
  // The state to invert is gone with its object: nothing to go by.
  if (first == nullptr) return;
  SwitchTo(!first->IsActiveSelf());
}

}  // namespace corvane
