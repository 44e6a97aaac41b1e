/*
 * Writes the prefix and the engine's application version into the text component of the same
 * object when the component awakes.
 */
#include "util/version_indicator.h"

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace corvane {

void VersionIndicator::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "prefix", prefix);
}

void VersionIndicator::Awake() {
  auto* label = GetComponent<engine::ui::Text>();
  if (label == nullptr) {
    engine::log::Warning("VersionIndicator: '{}' has no text to write the version on",
                         GetObject().Name());
    return;
  }
  // Replaces whatever text the label held; a later change of the prefix does not reach it.
  label->text = prefix + GetWorld().GetEngine().ApplicationVersion();
}

}  // namespace corvane
