#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"

namespace twindle {

// At the root of every area template: the area's id, which is also its object name and its
// resource name under "Levels/Generated/".
class TemplateArea final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override {
    engine::VisitField(visitor, "areaId", areaId);
  }

  std::string areaId;
};

}  // namespace twindle
