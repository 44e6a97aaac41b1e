#include "ui/ui_root.h"

namespace corvane {

const char* UiRootTypeName(UiRootType type) {
  return type == UiRootType::Global ? "Global" : "Local";
}

void UiRoot::Visit(engine::FieldVisitor& visitor) {
  engine::VisitField(visitor, "windowsParent", windowsParent);
  engine::VisitField(visitor, "popUpsParent", popUpsParent);
  // "type" names the component itself in templates.
  engine::VisitField(visitor, "rootType", type);
  engine::VisitField(visitor, "back", back);
}

}  // namespace corvane
