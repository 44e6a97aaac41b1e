/*
 * Swaps the scene's area for a copy of a level's. Injection must come before PostConstruct, which
 * dereferences the binder to publish this component; OnDestroy withdraws that binding.
 */
#include "levels/template_level_parent.h"

#include <stdexcept>

#include "di/injection_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace twindle {

void TemplateLevelParent::Inject(corvane::Injector& injector) {
  binder = &injector.Binder();
}

void TemplateLevelParent::PostConstruct() {
  selfBinding.Take(*binder, *this);
}

void TemplateLevelParent::SetLevel(const Level& level) {
  // Checked before anything is destroyed, so a rejected level leaves the placed area as it was.
  if (level.Area == nullptr) throw std::invalid_argument("The level has no area to place");
  if (TemplateArea* placed = area.Get()) GetWorld().Destroy(placed->GetObject());
  engine::Object& copy = GetWorld().Instantiate(*level.Area, &GetObject());
  area = copy.GetComponent<TemplateArea>();
}

void TemplateLevelParent::OnDestroy() {
  selfBinding.Release(*this);
}

}  // namespace twindle
