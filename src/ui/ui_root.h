#pragma once

#include <array>

#include "engine/scene/component.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace corvane {

enum class UiRootType { Global = 0, Local = 1 };

}  // namespace corvane

namespace engine {

template <>
struct EnumNameTable<corvane::UiRootType> {
  static constexpr std::array<EnumName, 2> kNames{{{"Global", 0}, {"Local", 1}}};
};

}  // namespace engine

namespace corvane {

[[nodiscard]] const char* UiRootTypeName(UiRootType type);

// Where a scene's windows go: the builder opens each window under one root of the type asked for.
class UiRoot final : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& visitor) override;

  engine::Ref<engine::Object> windowsParent;
  engine::Ref<engine::Object> popUpsParent;
  UiRootType type = UiRootType::Local;
  // A template with a `UiBackground`, put behind windows that ask for one.
  engine::TemplateRef back;
};

}  // namespace corvane
