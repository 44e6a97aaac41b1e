#pragma once

// A label that shows the application's version ("v1.4.0") on the object's text.

#include <string>

#include "engine/scene/component.h"

namespace corvane {

class VersionIndicator final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  std::string prefix = "v";

 protected:
  void Awake() override;
};

}  // namespace corvane
